// A window procedure that writes down every message it receives and hands the
// ones the test does not answer itself to DefWindowProcA.
#ifndef POMREL_TESTS_PLATFORM_RECORDING_PROCEDURE_H
#define POMREL_TESTS_PLATFORM_RECORDING_PROCEDURE_H

#include <windows.h>

#include <vector>

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LPVOID createParam;  // WM_CREATE only
  int createWidth, createHeight;
};

inline std::vector<Received>& ReceivedMessages() {
  static std::vector<Received> received;
  return received;
}

inline LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  Received entry = {window, message, wParam, lParam, nullptr, 0, 0};
  if (message == WM_CREATE) {
    const CREATESTRUCTA* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    entry.createParam = creation->lpCreateParams;
    entry.createWidth = creation->cx;
    entry.createHeight = creation->cy;
  }
  ReceivedMessages().push_back(entry);
  if (message == WM_CREATE) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

inline std::vector<Received> ReceivedOf(UINT message) {
  std::vector<Received> matching;
  for (const Received& entry : ReceivedMessages()) {
    if (entry.message == message) matching.push_back(entry);
  }
  return matching;
}

inline WNDCLASSEXA RecordingClass(const char* name) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = RecordingProcedure;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(12));
  windowClass.lpszClassName = name;
  return windowClass;
}

inline PIXELFORMATDESCRIPTOR OpenGlRequest(BYTE colourBits) {
  PIXELFORMATDESCRIPTOR request = {};
  request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = colourBits;
  request.cDepthBits = 16;
  return request;
}

// Gives the window a 16-bit OpenGL pixel format and shows it, as the shell
// does; its device context, or null when the format was refused.
inline HDC ShowWithOpenGlFormat(HWND window) {
  HDC deviceContext = GetDC(window);
  PIXELFORMATDESCRIPTOR request = OpenGlRequest(16);
  if (!SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, &request), &request)) {
    return nullptr;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  return deviceContext;
}

#endif
