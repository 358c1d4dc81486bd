#include <stdio.h>

#include "display_window.h"
#include "scene.h"

// Dispatches the window's messages and runs a frame whenever none is waiting,
// until WM_QUIT for the window is taken.
static void RunMessageLoop(DisplayWindow* display) {
  MSG msg;
  for (;;) {
    if (PeekMessageA(&msg, display->window, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      DispatchMessageA(&msg);
    } else if (display->isVisible) {
      DWORD now = GetTickCount();
      SceneStep(now - display->lastTickCount);
      display->lastTickCount = now;
      SceneRender();
      SwapBuffers(display->deviceContext);
    } else {
      WaitMessage();
    }
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Each log line reaches a file or a pipe as it is printed, in its place
  // among the libraries' lines on standard error, as on a terminal; one
  // printf is one write.
  setvbuf(stdout, NULL, _IONBF, 0);

  WindowClassInfo classInfo;
  KeyTable keys;
  DisplayWindow display;
  FillPresentationWindow(&classInfo, &keys, &display, instance);

  if (!RegisterWindowClass(&classInfo)) {
    MessageBoxA(NULL, "Error Registering Window Class!", "Error",
                MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
    return -1;
  }

  isRunning = 1;
  wantFullscreen = display.isFullscreen;
  while (isRunning) {
    display.isFullscreen = wantFullscreen;
    if (CreateDisplayWindow(&display) != 1) {
      MessageBoxA(NULL, "Error Creating OpenGL Window", "Error",
                  MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
      isRunning = 0;
      break;
    }
    if (SceneStart(&display, &keys)) {
      RunMessageLoop(&display);
    } else {
      TerminateApplication(&display);
    }
    SceneStop();
    DestroyDisplayWindow(&display);
  }

  UnregisterClassA(classInfo.className, classInfo.instance);
  return 0;
}
