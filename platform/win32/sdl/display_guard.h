// The guard of the desktop's screen size. Windows undoes a temporary mode
// change when the program that made it ends; an X server keeps whatever size
// it was last given, also after a program that is killed or crashes. So a
// program with an X screen to guard starts a small process of its own before
// its own code runs, one that outlives it: told of a change and of the
// desktop's size, it sets the screen back to that size when the program is
// gone, however it ended, if a change is still in force, and then ends.
// Never told, it restores nothing and just ends with the program.
#ifndef POMREL_PLATFORM_WIN32_SDL_DISPLAY_GUARD_H
#define POMREL_PLATFORM_WIN32_SDL_DISPLAY_GUARD_H

#include "screen_size.h"

namespace win32_sdl {

// Tells the guard whether a change of the named display's size is in force,
// and with a change the desktop's size to restore. The guard guards the
// display that DISPLAY named when the program started; a change on any other
// display, or in a program that found no screen at its start, has no guard.
void TellDisplayGuard(bool changeInForce, const char* displayName,
                      const ScreenSize& desktop = ScreenSize());

}  // namespace win32_sdl

#endif
