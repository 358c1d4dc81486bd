// The rules of the subset's operations, one per operation of windows.h, with
// its name and parameters. Each backend's library exports the operations with
// C linkage; the real layers' exports call their rules and nothing else, the
// scripted double's record the call and may fail it first.
//
// A rule that performs another operation (CreateWindowExA showing a visible
// window, DefWindowProcA destroying one) calls the export, ::ShowWindow, as a
// program would, so that the call is seen as any other.
#ifndef POMREL_PLATFORM_WIN32_CORE_OPERATIONS_H
#define POMREL_PLATFORM_WIN32_CORE_OPERATIONS_H

#include <windows.h>

namespace win32_core {

// Classes and the stock cursor (classes.cpp).
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName);

// Windows (windows.cpp).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC deviceContext);

// The message queue and the default window procedure (message_queue.cpp).
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessageA(const MSG* msg);
BOOL WaitMessage();
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Pixel formats and OpenGL contexts (pixel_formats.cpp).
int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request);
BOOL SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* request);
BOOL SwapBuffers(HDC deviceContext);
HGLRC wglCreateContext(HDC deviceContext);
BOOL wglMakeCurrent(HDC deviceContext, HGLRC glContext);
BOOL wglDeleteContext(HGLRC glContext);

// The display mode and the cursor (display.cpp).
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode);
int ShowCursor(BOOL show);

// The module handle, the clocks and message boxes (kernel.cpp).
HMODULE GetModuleHandleA(LPCSTR moduleName);
DWORD GetTickCount();
void GetSystemTime(SYSTEMTIME* time);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace win32_core

#endif
