// Lazy start of SDL's video subsystem. SDL is shared with the audio layer,
// so only the subsystems this layer needs are started, and never stopped.
#include "window_table.h"

namespace win32_sdl {

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool EnsureVideo() {
  if (VideoReady()) return true;
  // Ctrl+C must still end the process: SDL_QUIT is not a message here.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A full-screen window stays up while a message box has the keyboard.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Only drivers that put a window on a screen: without a display SDL would
  // fall back to drawing offscreen, and the program would run unseen instead
  // of reporting that it has no window. SDL_VIDEODRIVER still names one.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // Key presses arrive as key messages only; no text events.
  SDL_StopTextInput();
  return true;
}

}  // namespace win32_sdl
