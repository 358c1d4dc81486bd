// What the backend asks of X about an SDL window beside SDL: the X window
// behind it, whether a window manager runs, and its full-screen state.
#ifndef POMREL_PLATFORM_WIN32_SDL_X11_WINDOW_H
#define POMREL_PLATFORM_WIN32_SDL_X11_WINDOW_H

#include <SDL.h>
#include <X11/Xlib.h>

namespace win32_sdl {

// The X window and SDL's connection, or false where SDL does not run on X.
bool XWindowOf(SDL_Window* window, Display** display, Window* xWindow);

// A window property that holds one window, or None.
Window WindowProperty(Display* display, Window window, const char* name);

// True while a window manager runs on the display (it says so on the root).
bool WindowManagerRuns(Display* display);

// Asks a window manager to show the window full screen, over every panel, or
// no longer: as a state the window is mapped with, or, once it is mapped, as
// a request to the window manager. Without a window manager nothing changes:
// the window covers the screen by its own size and place.
void SetFullscreenState(SDL_Window* window, bool fullscreen, bool mapped);

}  // namespace win32_sdl

#endif
