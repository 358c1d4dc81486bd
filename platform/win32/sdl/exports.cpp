// The operations of the real layer: each is its rule in the core.
#include <windows.h>

#include "core/operations.h"

extern "C" {

// The win32_core:: qualifier matters in each of these functions: without it the name would find
// the exported function itself, which would then call itself without end.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  return win32_core::RegisterClassExA(windowClass);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  return win32_core::UnregisterClassA(className, instance);
}

// Win32 lets the name be a small integer in a pointer's place, as IDC_ARROW is, so it must not be
// read as text here.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  return win32_core::LoadCursorA(instance, cursorName);
}

BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  return win32_core::AdjustWindowRectEx(rect, style, menu, exStyle);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  return win32_core::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height,
                                     parent, menu, instance, param);
}

BOOL WINAPI DestroyWindow(HWND window) { return win32_core::DestroyWindow(window); }

// In Win32 the result tells whether the window was visible before, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND window, int command) { return win32_core::ShowWindow(window, command); }

// LONG_PTR is as wide as a pointer, so a program can keep an object's address in a window; a
// narrower type on the way would cut it off.
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  return win32_core::SetWindowLongPtrA(window, index, value);
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  return win32_core::GetWindowLongPtrA(window, index);
}

HDC WINAPI GetDC(HWND window) { return win32_core::GetDC(window); }

int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  return win32_core::ReleaseDC(window, deviceContext);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return win32_core::PostMessageA(window, message, wParam, lParam);
}

// False is the ordinary answer of an empty queue in Win32, not an error.
BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  return win32_core::PeekMessageA(msg, window, filterMin, filterMax, removeFlags);
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) { return win32_core::DispatchMessageA(msg); }

BOOL WINAPI WaitMessage(void) { return win32_core::WaitMessage(); }

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return win32_core::DefWindowProcA(window, message, wParam, lParam);
}

// Win32 numbers pixel formats from 1, which leaves 0 free to mean failure.
int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  return win32_core::ChoosePixelFormat(deviceContext, request);
}

BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* request) {
  return win32_core::SetPixelFormat(deviceContext, format, request);
}

BOOL WINAPI SwapBuffers(HDC deviceContext) { return win32_core::SwapBuffers(deviceContext); }

// A new WGL context is not current until wglMakeCurrent is called; the backend's CreateGlContext
// puts the previous context back for this reason.
HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  return win32_core::wglCreateContext(deviceContext);
}

BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
  return win32_core::wglMakeCurrent(deviceContext, glContext);
}

BOOL WINAPI wglDeleteContext(HGLRC glContext) { return win32_core::wglDeleteContext(glContext); }

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  return win32_core::ChangeDisplaySettingsA(mode, flags);
}

// Programs list the modes by counting modeNumber up from 0 until the call returns false.
BOOL WINAPI EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
  return win32_core::EnumDisplaySettingsA(deviceName, modeNumber, mode);
}

int WINAPI ShowCursor(BOOL show) { return win32_core::ShowCursor(show); }

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  return win32_core::GetModuleHandleA(moduleName);
}

// The 32-bit millisecond count wraps after about 49.7 days. Unsigned subtraction still gives the
// right interval: from 0xFFFFFFF0 to 0x00000010 is 0x20, 32 ms.
DWORD WINAPI GetTickCount(void) { return win32_core::GetTickCount(); }

void WINAPI GetSystemTime(SYSTEMTIME* time) { win32_core::GetSystemTime(time); }

// The owner is passed on to the core, but the backend's ShowMessageBox takes none: it works from
// the text, the caption and the type alone.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return win32_core::MessageBoxA(owner, text, caption, type);
}

}  // extern "C"
