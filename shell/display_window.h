// The display shell: the one window with its OpenGL context and the run
// loop. The records and the scene's requests are in display_records.h.
#ifndef POMREL_SHELL_DISPLAY_WINDOW_H
#define POMREL_SHELL_DISPLAY_WINDOW_H

#include "display_records.h"

BOOL RegisterWindowClass(WindowClassInfo* classInfo);
int CreateDisplayWindow(DisplayWindow* display);
BOOL DestroyDisplayWindow(DisplayWindow* display);
BOOL ChangeScreenMode(int width, int height, int bitsPerPixel);
void ReshapeViewport(int width, int height);
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
