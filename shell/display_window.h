// The display shell: the one window with its OpenGL context and the run
// loop. The records and the scene's requests are in display_records.h.
#ifndef POMREL_SHELL_DISPLAY_WINDOW_H
#define POMREL_SHELL_DISPLAY_WINDOW_H

#include "display_records.h"

// The presentation's window: class "OpenGL", title "pomrel!", 800 x 600 at
// 16 bits, full screen first, keys all up.
void FillPresentationWindow(WindowClassInfo* classInfo, KeyTable* keys, DisplayWindow* display,
                            HINSTANCE instance);
BOOL RegisterWindowClass(WindowClassInfo* classInfo);
int CreateDisplayWindow(DisplayWindow* display);
BOOL DestroyDisplayWindow(DisplayWindow* display);
BOOL ChangeScreenMode(int width, int height, int bitsPerPixel);
void ReshapeViewport(int width, int height);
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
