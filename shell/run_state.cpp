// Whether the program runs on and which mode it wants, and the two requests
// that the scene and the window procedure make of the shell.
#include "display_records.h"

int32_t isRunning = 0;
int32_t wantFullscreen = 0;

void TerminateApplication(DisplayWindow* display) {
  PostMessageA(display->window, WM_QUIT, 0, 0);
  isRunning = 0;
}

void RequestModeToggle(DisplayWindow* display) {
  PostMessageA(display->window, kToggleModeMessage, 0, 0);
}
