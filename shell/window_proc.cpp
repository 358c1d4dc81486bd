/*
 * Routes a window's messages to the state of the display it belongs to. Creation stores the
 * caller's pointer in the window's user data, and later messages read it back from there, so
 * visibility, held keys and closing act on that display. Messages not fully handled here go to the
 * default procedure, whose result is returned.
 */
#include "display_window.h"

static LRESULT HandleSize(DisplayWindow* display, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
  switch (wParam) {
    case SIZE_RESTORED:
    case SIZE_MAXIMIZED:
      display->isVisible = 1;
      ReshapeViewport(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case SIZE_MINIMIZED: display->isVisible = 0; return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DisplayWindow* display = (DisplayWindow*)GetWindowLongPtrA(window, GWLP_USERDATA);

  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTA* creation = (const CREATESTRUCTA*)lParam;
      SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)creation->lpCreateParams);
      return 0;
    }
    case WM_SIZE: return HandleSize(display, window, message, wParam, lParam);
    case WM_CLOSE: TerminateApplication(display); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Key codes index keyDown, so one above 255 goes to the default procedure instead.
      if (wParam > 255) break;
      display->keys->keyDown[wParam] = (message == WM_KEYDOWN) ? 1 : 0;
      return 0;
    case WM_SYSCOMMAND:
      // The whole wParam is compared: screen saver and monitor power-down are refused.
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      break;
    case kToggleModeMessage:
      wantFullscreen = wantFullscreen ? 0 : 1;
      PostMessageA(window, WM_QUIT, 0, 0);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
