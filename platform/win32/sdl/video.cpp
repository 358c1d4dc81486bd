// SDL's video: started lazily and never stopped (SDL is shared with the
// audio library, so only the subsystems this backend needs are started), and
// the pointer.
#include "sdl_backend.h"
#include "x11_errors.h"

namespace win32_sdl {
namespace {

bool pointerVisible = true;

}  // namespace

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool EnsureVideo() {
  if (VideoReady()) return true;
  // Ctrl+C must still end the process: SDL_QUIT is not a message here.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A full-screen window stays up while a message box has the keyboard.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Only X, which everything here beside SDL speaks (the screen's size, the
  // full-screen state, the boxes' keyboard): without a display SDL would
  // fall back to drawing offscreen, and the program would run unseen instead
  // of reporting that it has no window; and a Wayland driver tried without a
  // Wayland display only prints its complaint. SDL_VIDEODRIVER still names one.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  InstallErrorHandler();
  // X's own events too, to see a window destroyed from outside.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // Key presses arrive as key messages only; no text events.
  SDL_StopTextInput();
  ApplyPointerVisibility();
  return true;
}

void ApplyPointerVisibility() {
  if (VideoReady()) SDL_ShowCursor(pointerVisible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace win32_sdl

namespace win32_backend {

bool OpenDisplay() { return win32_sdl::EnsureVideo(); }

void SetPointerVisible(bool visible) {
  win32_sdl::pointerVisible = visible;
  if (win32_sdl::EnsureVideo()) win32_sdl::ApplyPointerVisibility();
}

}  // namespace win32_backend
