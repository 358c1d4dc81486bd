// The X screen's size, set through XRandR as `xrandr -s` sets it: the
// screen and its output take the size together. Shared by the backend and
// the guard that restores the desktop's size after the program (display_guard.h).
#ifndef POMREL_PLATFORM_WIN32_SDL_SCREEN_SIZE_H
#define POMREL_PLATFORM_WIN32_SDL_SCREEN_SIZE_H

#include <X11/Xlib.h>

namespace win32_sdl {

struct ScreenSize {
  int width = 0;
  int height = 0;
  short rate = 0;  // refresh rate in Hz; 0 lets the server choose
};

// False when the display has no XRandR or refused the size.
bool SetScreenSize(Display* display, const ScreenSize& size);

}  // namespace win32_sdl

#endif
