// The guard of the desktop's screen size. Windows undoes a temporary mode
// change when the program that made it ends; an X server keeps whatever size
// it was last given, also after a program that is killed or crashes. So the
// first change starts a small process of its own that outlives the program:
// when the program is gone, however it ended, and a change is still in
// force, it sets the screen back to the desktop's size and ends.
#ifndef POMREL_PLATFORM_WIN32_SDL_DISPLAY_GUARD_H
#define POMREL_PLATFORM_WIN32_SDL_DISPLAY_GUARD_H

#include "screen_size.h"

namespace win32_sdl {

// Tells the guard whether a change is in force. The first call with a change
// starts the guard, for that display and that desktop size; before it there
// is nothing to guard.
void TellDisplayGuard(bool changeInForce, const char* displayName = nullptr,
                      const ScreenSize& desktop = ScreenSize());

}  // namespace win32_sdl

#endif
