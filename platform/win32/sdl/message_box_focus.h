// Gives the keyboard to the message box with this caption while the object lives.
#ifndef POMREL_PLATFORM_SDL_MESSAGE_BOX_FOCUS_H
#define POMREL_PLATFORM_SDL_MESSAGE_BOX_FOCUS_H

#include <string>

namespace win32_sdl {

class BoxFocus {
 public:
  explicit BoxFocus(const char* caption);
  ~BoxFocus();
  BoxFocus(const BoxFocus&) = delete;
  BoxFocus& operator=(const BoxFocus&) = delete;

 private:
  struct Watch;
  Watch* watch = nullptr;
};

}  // namespace win32_sdl

#endif
