// State shared by the files of the SDL backend: the registered classes, the
// table of windows and the helpers that send, post and translate messages.
#ifndef POMREL_PLATFORM_SDL_WINDOW_TABLE_H
#define POMREL_PLATFORM_SDL_WINDOW_TABLE_H

#include <windows.h>

#include <SDL.h>

#include <string>

namespace win32_sdl {

struct WindowRecord {
  HWND handle = nullptr;
  HDC deviceContext = nullptr;
  WNDPROC procedure = nullptr;
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0;  // outer position and size, as CreateWindowExA was given them
  int y = 0;
  int width = 0;
  int height = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  LONG_PTR userData = 0;
  bool shown = false;
  bool minimized = false;
  bool maximized = false;
  bool fullscreen = false;      // made as WS_POPUP | WS_EX_TOPMOST after a mode change
  SDL_DisplayMode fullscreenMode = {};
  int pixelFormat = 0;          // 0 until SetPixelFormat
  SDL_Window* native = nullptr; // realised by SetPixelFormat (or ShowWindow without one)
  bool nativeHasGl = false;
};

// Initialises SDL's video and event subsystems once; false when no display.
bool EnsureVideo();
bool VideoReady();

WindowRecord* FindWindowRecord(HWND window);
WindowRecord* FindWindowByDeviceContext(HDC deviceContext);
WindowRecord* FindWindowByNativeId(Uint32 windowId);
bool ClassHasWindows(const std::string& className);
// The desktop's mode is back: full-screen windows stay where they are, windowed.
void LeaveFullscreen();

// Class table (window_class.cpp).
WNDPROC FindClassProcedure(const char* className, std::string* canonicalName);

// Calls the window's procedure directly, as the platform's SendMessage does.
// The record may be gone afterwards: look it up again by handle.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SendSize(HWND window, WPARAM kind);

// Message queue (message_queue.cpp).
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DiscardMessagesFor(HWND window);
void TranslateEvent(const SDL_Event& event);

// Key map (key_map.cpp): 0 for keys without a virtual-key code.
UINT VirtualKeyFor(SDL_Keycode key);

// Native windows (native_window.cpp).
bool RealiseNativeWindow(WindowRecord* record, bool withGl);
void DestroyNativeWindow(WindowRecord* record);

// Pixel formats (pixel_format.cpp): sets SDL's GL attributes for a chosen format.
bool ApplyPixelFormat(int format);
// Contexts (gl_context.cpp): detaches whatever context is current on the window.
void DetachContextFrom(WindowRecord* record);

// Display mode and cursor (display_mode.cpp).
bool PendingFullscreenMode(SDL_DisplayMode* mode);
void ApplyCursorVisibility();

}  // namespace win32_sdl

#endif
