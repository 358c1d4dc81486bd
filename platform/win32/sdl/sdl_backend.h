// What the files of the SDL backend share: SDL's video start-up, the native
// window each window record carries, and the key map.
#ifndef POMREL_PLATFORM_WIN32_SDL_SDL_BACKEND_H
#define POMREL_PLATFORM_WIN32_SDL_SDL_BACKEND_H

#include <windows.h>

#include <SDL.h>

#include "core/core.h"

namespace win32_sdl {

// The SDL window behind a window record, and the state it was last given.
struct NativeWindow {
  SDL_Window* window = nullptr;
  bool hasGl = false;
  bool shown = false;
  bool minimized = false;
  bool maximized = false;
  bool fullscreen = false;
  unsigned long xWindow = 0;     // the X window behind it, where SDL runs on X
  bool goneFromOutside = false;  // destroyed by another X client
};

inline NativeWindow* NativeOf(win32_core::Window* window) {
  return static_cast<NativeWindow*>(window->native);
}

// Starts SDL's video and event subsystems once; false when there is no display.
bool EnsureVideo();
bool VideoReady();

// Shows or hides the pointer as the cursor counter last asked (video.cpp).
void ApplyPointerVisibility();

// The window record whose native window has this SDL id or this X window,
// or null (native_window.cpp).
win32_core::Window* FindWindowByNativeId(Uint32 windowId);
win32_core::Window* FindWindowByXWindow(unsigned long xWindow);

// The window whose native window has the X keyboard focus, or null. SDL
// names no window in key events for a short while after a window gets the
// focus (it takes a focus change as final only after 200 ms); the keys then
// belong to the window X gives them to.
win32_core::Window* WindowWithKeyboard();

// The X window of the program's last shown window, or 0: where the keyboard
// goes back to when a box without an owner is dismissed.
unsigned long ShownXWindow();

// SDL key codes to the platform's virtual-key codes: 0 for keys without one (events.cpp).
UINT VirtualKeyFor(SDL_Keycode key);

}  // namespace win32_sdl

#endif
