// What the backend does with the window of SDL's message box while it is up:
// it puts the box where the platform puts one and gives it the keyboard, and
// when the box is gone it gives the keyboard back.
#ifndef POMREL_PLATFORM_SDL_MESSAGE_BOX_WINDOW_H
#define POMREL_PLATFORM_SDL_MESSAGE_BOX_WINDOW_H

namespace win32_sdl {

class BoxWindow {
 public:
  // topmost: the box was asked to stay above every other window
  // (MB_TOPMOST, MB_SYSTEMMODAL), the program's full-screen window included.
  // programWindow: the X window of the program's own that gets the keyboard
  // when the box is gone, or 0 for the window that had it before the box.
  BoxWindow(const char* caption, bool topmost, unsigned long programWindow);
  ~BoxWindow();
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

 private:
  struct Watch;
  Watch* watch = nullptr;
};

}  // namespace win32_sdl

#endif
