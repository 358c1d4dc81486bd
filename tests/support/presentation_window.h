// The presentation's window records, as WinMain fills them, for tests that
// drive parts of the shell themselves.
#ifndef POMREL_TESTS_PRESENTATION_WINDOW_H
#define POMREL_TESTS_PRESENTATION_WINDOW_H

#include "display_window.h"

struct PresentationWindow {
  WindowClassInfo classInfo;
  KeyTable keys;
  DisplayWindow display;
};

inline void FillPresentationWindow(PresentationWindow* window, HINSTANCE instance,
                                   int32_t fullscreen) {
  FillPresentationWindow(&window->classInfo, &window->keys, &window->display, instance);
  window->display.isFullscreen = fullscreen;
}

#endif
