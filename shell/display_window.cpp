/*
 * Builds and tears down the one window with its device context and OpenGL context, keeping each
 * handle in the DisplayWindow record. Creation has a fixed order: screen mode, window, device
 * context, pixel format, GL context, and only then showing it. From the window onward, a step that
 * fails leaves through FailCreation, which returns 0. DestroyDisplayWindow takes the handles down
 * in reverse and sets them to null, so the same record can serve for the next window.
 */
#include "display_window.h"

#include <string.h>

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the pixel-format record is 40 bytes");
#endif

static void FillPixelFormatRequest(PIXELFORMATDESCRIPTOR* request, int bitsPerPixel) {
  memset(request, 0, sizeof(*request));
  request->nSize = sizeof(PIXELFORMATDESCRIPTOR);
  request->nVersion = 1;
  request->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request->iPixelType = PFD_TYPE_RGBA;
  request->cColorBits = (BYTE)(bitsPerPixel & 0xFF);
  request->cDepthBits = 16;
  request->iLayerType = PFD_MAIN_PLANE;
}

// Undoes what a failed CreateDisplayWindow made, newest first.
static int FailCreation(DisplayWindow* display) {
  if (display->deviceContext != NULL) {
    ReleaseDC(display->window, display->deviceContext);
    display->deviceContext = NULL;
  }
  if (display->window != NULL) {
    DestroyWindow(display->window);
    display->window = NULL;
  }
  return 0;
}

int CreateDisplayWindow(DisplayWindow* display) {
  PIXELFORMATDESCRIPTOR request;
  FillPixelFormatRequest(&request, display->bitsPerPixel);

  RECT rect = {0, 0, display->width, display->height};
  DWORD style = WS_OVERLAPPEDWINDOW;
  DWORD exStyle = WS_EX_APPWINDOW;
  if (display->isFullscreen) {
    if (ChangeScreenMode(display->width, display->height, display->bitsPerPixel)) {
      ShowCursor(FALSE);
      style = WS_POPUP;
      // Topmost, so every box of the program is shown system-modal, which
      // makes it topmost too: a plain box would lie under this window.
      exStyle = WS_EX_APPWINDOW | WS_EX_TOPMOST;
    } else {
      // The fallback window keeps the unadjusted rectangle as its outer size.
      MessageBoxA(NULL, "Mode Switch Failed.\nRunning In Windowed Mode.", "Error",
                  MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
      // DestroyDisplayWindow tests this flag, so clearing it keeps that function from restoring a
      // mode that was never changed and showing a cursor that was never hidden.
      display->isFullscreen = 0;
    }
  } else {
    // Grows the rectangle so that the client area, not the outer window, gets the asked size: with
    // the frame in window_frame.h, 800 x 600 becomes 808 x 628, from -4, -24 to 804, 604.
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW);
  }

  display->window = CreateWindowExA(exStyle, display->classInfo->className, display->title, style,
                                    0, 0, rect.right - rect.left, rect.bottom - rect.top, NULL,
                                    NULL, display->classInfo->instance, display);
  if (display->window == NULL) return FailCreation(display);

  display->deviceContext = GetDC(display->window);
  if (display->deviceContext == NULL) return FailCreation(display);

  int pixelFormat = ChoosePixelFormat(display->deviceContext, &request);
  if (pixelFormat == 0) return FailCreation(display);
  if (!SetPixelFormat(display->deviceContext, pixelFormat, &request)) return FailCreation(display);

  display->glContext = wglCreateContext(display->deviceContext);
  if (display->glContext == NULL) return FailCreation(display);
  if (!wglMakeCurrent(display->deviceContext, display->glContext)) {
    // FailCreation does not handle the context, so it is deleted here, before the device context
    // is released.
    wglDeleteContext(display->glContext);
    display->glContext = NULL;
    return FailCreation(display);
  }

  ShowWindow(display->window, SW_SHOWNORMAL);
  display->isVisible = 1;
  ReshapeViewport(display->width, display->height);
  // A key held during a rebuild could otherwise still count as down in the new window, and F1
  // would ask for another toggle at once.
  memset(display->keys, 0, sizeof(*display->keys));
  display->lastTickCount = GetTickCount();
  return 1;
}

BOOL DestroyDisplayWindow(DisplayWindow* display) {
  if (display->window != NULL) {
    if (display->deviceContext != NULL) {
      // The context is made non-current before it is deleted, and the device context is released
      // while its window still exists.
      wglMakeCurrent(display->deviceContext, NULL);
      if (display->glContext != NULL) {
        wglDeleteContext(display->glContext);
        display->glContext = NULL;
      }
      ReleaseDC(display->window, display->deviceContext);
      display->deviceContext = NULL;
    }
    DestroyWindow(display->window);
    display->window = NULL;
  }
  if (display->isFullscreen) {
    ChangeDisplaySettingsA(NULL, 0);
    ShowCursor(TRUE);
  }
  return TRUE;
}
