// What the shell and the scene share: the window and key records, the shell's
// run state, and the two requests the scene can make of the shell.
#ifndef POMREL_SHELL_DISPLAY_RECORDS_H
#define POMREL_SHELL_DISPLAY_RECORDS_H

#include <windows.h>

#include <stdint.h>

// The private message that asks for the window to be rebuilt in the other screen mode.
const UINT kToggleModeMessage = WM_USER + 1;

// Key states by virtual-key code: 1 while the key is down, 0 otherwise.
struct KeyTable {
  int32_t keyDown[256];
};

struct WindowClassInfo {
  HINSTANCE instance;
  const char* className;
};

struct DisplayWindow {
  KeyTable* keys;
  HWND window;
  HDC deviceContext;
  HGLRC glContext;
  WindowClassInfo* classInfo;
  const char* title;
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;
  int32_t isFullscreen;
  int32_t isVisible;
  DWORD lastTickCount;
};

// 1 while the outer loop is to build another window.
extern int32_t isRunning;
// The screen mode asked for the next window.
extern int32_t wantFullscreen;

// Ends the message loop and the outer loop.
void TerminateApplication(DisplayWindow* display);
// Asks for the window to be rebuilt in the other screen mode.
void RequestModeToggle(DisplayWindow* display);

#endif
