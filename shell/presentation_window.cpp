/*
 * Prepares the records for the first window: handles start null, and the display record points to
 * the caller's keys and class info, which must outlive it.
 */
#include <string.h>

#include "display_window.h"

void FillPresentationWindow(WindowClassInfo* classInfo, KeyTable* keys, DisplayWindow* display,
                            HINSTANCE instance) {
  classInfo->instance = instance;
  classInfo->className = "OpenGL";

  memset(keys, 0, sizeof(*keys));
  memset(display, 0, sizeof(*display));
  display->keys = keys;
  display->classInfo = classInfo;
  display->title = "pomrel!";
  display->width = 800;
  display->height = 600;
  display->bitsPerPixel = 16;
  display->isFullscreen = 1;
}
