// The window records as WinMain fills them for the presentation, for tests
// that drive parts of the shell themselves.
#ifndef POMREL_TESTS_PRESENTATION_WINDOW_H
#define POMREL_TESTS_PRESENTATION_WINDOW_H

#include <cstring>

#include "display_window.h"

struct PresentationWindow {
  WindowClassInfo classInfo;
  KeyTable keys;
  DisplayWindow display;
};

inline void FillPresentationWindow(PresentationWindow* window, HINSTANCE instance,
                                   int32_t fullscreen) {
  std::memset(window, 0, sizeof(*window));
  window->classInfo.instance = instance;
  window->classInfo.className = "OpenGL";
  window->display.keys = &window->keys;
  window->display.classInfo = &window->classInfo;
  window->display.title = "pomrel!";
  window->display.width = 800;
  window->display.height = 600;
  window->display.bitsPerPixel = 16;
  window->display.isFullscreen = fullscreen;
}

#endif
