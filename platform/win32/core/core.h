// The Win32 core's records, its state and the helpers its files share.
// Backends see the window record (they keep their native window in it) and
// the pixel format.
#ifndef POMREL_PLATFORM_WIN32_CORE_CORE_H
#define POMREL_PLATFORM_WIN32_CORE_CORE_H

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/backend.h"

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

struct WindowClass {
  std::string name;
  WNDCLASSEXA info;  // with lpszClassName cleared
};

// An OpenGL context: the backend's, and the window it was made for.
struct GlContext {
  void* native;
  HWND window;
};

// Everything the core keeps, in one record. A process starts with it
// default-constructed; the scripted backend assigns a fresh one to start
// each test as a process starts.
struct CoreState {
  // Classes (classes.cpp). A class name's atom is the same for as long as
  // the process lives, however often the class is unregistered and
  // registered again: atomNames[i] has the atom 0xC000 + i.
  std::vector<WindowClass> classes;
  std::vector<std::string> atomNames;

  // Windows by handle (windows.cpp); each window's handle and device context
  // are made from the next serial, so none is used twice.
  std::map<HWND, Window> windows;
  uintptr_t windowSerial = 0;

  // The thread's queue (message_queue.cpp).
  std::deque<MSG> queue;
  bool postedSinceLastLook = false;

  // Pixel formats and contexts (pixel_formats.cpp): format n is formats[n - 1].
  std::vector<PixelFormat> formats;
  std::map<HGLRC, GlContext> contexts;
  HGLRC currentContext = nullptr;
  HWND currentContextWindow = nullptr;
  uintptr_t contextSerial = 0;

  // The display mode in force since a successful change, and the cursor's
  // display counter (display.cpp).
  bool modeChanged = false;
  DisplayMode changedMode;
  int cursorCounter = 0;
};

extern CoreState state;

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

}  // namespace win32_core

#endif
