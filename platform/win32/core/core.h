// The Win32 core's records and the helpers its files share. Backends see the
// window record (they keep their native window in it) and the pixel format.
#ifndef POMREL_PLATFORM_WIN32_CORE_CORE_H
#define POMREL_PLATFORM_WIN32_CORE_CORE_H

#include <windows.h>

#include <string>
#include <vector>

#include "core/backend.h"
#include "core/call_text.h"

namespace win32_core {

// What OpenGL is asked for when a window gets a pixel format.
struct PixelFormat {
  int red, green, blue, alpha, depth, stencil;
  int accumRed, accumGreen, accumBlue, accumAlpha;
  bool doubleBuffer;
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

struct Window {
  HWND handle = nullptr;
  HDC deviceContext = nullptr;  // its own for its whole life (CS_OWNDC)
  WNDPROC procedure = nullptr;
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0;  // outer position and size, after the largest tracking size
  int y = 0;
  int width = 0;
  int height = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  LONG_PTR userData = 0;
  int deviceContextsHeld = 0;  // GetDC calls not yet matched by ReleaseDC
  bool shown = false;
  bool minimized = false;
  bool maximized = false;
  bool needsSize = false;   // an overlapped window learns its size when first shown
  bool fullscreen = false;  // a WS_POPUP | WS_EX_TOPMOST window made while the mode is changed
  DisplayMode fullscreenMode;
  int pixelFormat = 0;     // 0 until SetPixelFormat
  void* native = nullptr;  // the backend's
};

// The window with this handle or device context, or null.
Window* FindWindow(HWND handle);
Window* FindWindowByDeviceContext(HDC deviceContext);
bool ClassHasWindows(const std::string& className);
void ForEachWindow(void (*visit)(Window* window, void* context), void* context);

// Calls the window's procedure directly, as the platform's SendMessage does.
// The record may be gone afterwards: look it up again by handle.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_SIZE of that kind with the client size (none when minimised).
void SendSize(HWND window, WPARAM kind);

// Message queue (message_queue.cpp).
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DiscardMessagesFor(HWND window);

// The class's procedure and canonical name, or null (classes.cpp).
WNDPROC FindClassProcedure(const char* className, std::string* canonicalName);

// Pixel formats (pixel_formats.cpp): the format with that number, or null;
// detaches the current context when it is drawing into the window.
const PixelFormat* FindPixelFormat(int number);
void DetachContextFrom(Window* window);

// The display mode in force since a successful change, if any, and the mode
// the screen is in now: that one, or the desktop's (display.cpp).
bool ChangedDisplayMode(DisplayMode* mode);
DisplayMode CurrentDisplayMode();

// Each forgets what its file keeps (classes, windows, messages, formats and
// contexts, the display mode and cursor counter), so that the scripted backend
// can start every test as a process starts.
void ResetClasses();
void ResetWindows();
void ResetQueue();
void ResetGraphics();
void ResetDisplay();

}  // namespace win32_core

#endif
