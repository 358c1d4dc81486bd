// The operations of the double: each records its call with readable
// arguments, fails at once with its failure value when the test scripted it
// to fail, keeps what the tests look at afterwards, and then runs its rule in
// the core as the real layer does.
#include <windows.h>

#include <utility>

#include "core/core.h"
#include "core/operations.h"
#include "double/call_text.h"
#include "double/double_state.h"

using win32_double::AdmitCall;
using win32_double::FormatHex;
using win32_double::FormatPointer;
using win32_double::Number;
using win32_double::Quote;
using win32_double::S;
using Args = std::vector<std::string>;

extern "C" {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // A refused registration returns here, before the copy below, so the last admitted class stays
  // readable.
  if (!AdmitCall("RegisterClassExA", win32_double::ClassText(windowClass))) return 0;
  if (windowClass != nullptr) {
    win32_double::State& s = S();
    s.lastClass = *windowClass;
    s.lastClassName = windowClass->lpszClassName != nullptr ? windowClass->lpszClassName : "";
    // The structure copy still points at the caller's name, which may be gone by the time a test
    // looks. Pointing it at lastClassName keeps it readable; assign that string first, because
    // assigning can move its buffer.
    s.lastClass.lpszClassName = s.lastClassName.c_str();
  }
  // The core gets the caller's own structure, not the kept copy.
  return win32_core::RegisterClassExA(windowClass);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (!AdmitCall("UnregisterClassA", Args{Quote(className), FormatPointer(instance)})) {
    return FALSE;
  }
  return win32_core::UnregisterClassA(className, instance);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  // The name is printed as a pointer because it may be a resource number instead of a text:
  // IDC_ARROW is recorded as 0x7f00, where Quote would try to read from that address.
  if (!AdmitCall("LoadCursorA", Args{FormatPointer(instance), FormatPointer(cursorName)})) {
    return nullptr;
  }
  return win32_core::LoadCursorA(instance, cursorName);
}

BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  // Built before the core runs, since the call writes its result into the same rectangle; the
  // record therefore shows what the caller passed in.
  Args args = {win32_double::RectText(rect), FormatHex(style), Number(menu), FormatHex(exStyle)};
  if (!AdmitCall("AdjustWindowRectEx", std::move(args))) return FALSE;
  return win32_core::AdjustWindowRectEx(rect, style, menu, exStyle);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  // The texts follow the parameter order, and tests find them by position: the style is args[3],
  // the width args[6] and the height args[7].
  Args args = {FormatHex(exStyle),
               Quote(className),
               Quote(windowName),
               FormatHex(style),
               Number(x),
               Number(y),
               Number(width),
               Number(height),
               FormatPointer(parent),
               FormatPointer(menu),
               FormatPointer(instance),
               FormatPointer(param)};
  if (!AdmitCall("CreateWindowExA", std::move(args))) return nullptr;
  // AttachWindow fills the new window's summary from lastCreation, as it is handed only the core's
  // window. This must therefore be set before the core runs, and a refused call leaves it alone.
  S().lastCreation = win32_double::WindowCreationCall{exStyle, style, x, y, width, height};
  return win32_core::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height,
                                     parent, menu, instance, param);
}

BOOL WINAPI DestroyWindow(HWND window) {
  if (!AdmitCall("DestroyWindow", Args{FormatPointer(window)})) return FALSE;
  return win32_core::DestroyWindow(window);
}

BOOL WINAPI ShowWindow(HWND window, int command) {
  if (!AdmitCall("ShowWindow", Args{FormatPointer(window), Number(command)})) return FALSE;
  return win32_core::ShowWindow(window, command);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  // The cast extends the sign, so a value of -1 is recorded as 0xffffffffffffffff in 32-bit builds
  // too.
  Args args = {FormatPointer(window), Number(index), FormatHex(static_cast<uint64_t>(value))};
  // Zero is the failure value, but in Win32 it can also be the previous value of the slot, so the
  // result alone does not tell a refusal.
  if (!AdmitCall("SetWindowLongPtrA", std::move(args))) return 0;
  return win32_core::SetWindowLongPtrA(window, index, value);
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  if (!AdmitCall("GetWindowLongPtrA", Args{FormatPointer(window), Number(index)})) return 0;
  return win32_core::GetWindowLongPtrA(window, index);
}

HDC WINAPI GetDC(HWND window) {
  if (!AdmitCall("GetDC", Args{FormatPointer(window)})) return nullptr;
  return win32_core::GetDC(window);
}

int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  if (!AdmitCall("ReleaseDC", Args{FormatPointer(window), FormatPointer(deviceContext)})) return 0;
  return win32_core::ReleaseDC(window, deviceContext);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Args args = {FormatPointer(window), FormatHex(message), FormatHex(wParam),
               FormatHex(static_cast<uint64_t>(lParam))};
  if (!AdmitCall("PostMessageA", std::move(args))) return FALSE;
  return win32_core::PostMessageA(window, message, wParam, lParam);
}

BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  // The msg pointer is left out of the record because it only receives the result. When the call
  // is refused, the caller's MSG is not written.
  Args args = {FormatPointer(window), FormatHex(filterMin), FormatHex(filterMax),
               FormatHex(removeFlags)};
  if (!AdmitCall("PeekMessageA", std::move(args))) return FALSE;
  return win32_core::PeekMessageA(msg, window, filterMin, filterMax, removeFlags);
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  // The record holds the message's contents, not its address: four texts for a message, and the
  // single text NULL for a null pointer.
  Args args = {"NULL"};
  if (msg != nullptr) {
    args = {FormatPointer(msg->hwnd), FormatHex(msg->message), FormatHex(msg->wParam),
            FormatHex(static_cast<uint64_t>(msg->lParam))};
  }
  if (!AdmitCall("DispatchMessageA", std::move(args))) return 0;
  return win32_core::DispatchMessageA(msg);
}

BOOL WINAPI WaitMessage(void) {
  if (!AdmitCall("WaitMessage", Args{})) return FALSE;
  return win32_core::WaitMessage();
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The same four texts in the same order as for PostMessageA, so a message can be followed
  // through the record by comparing arguments.
  Args args = {FormatPointer(window), FormatHex(message), FormatHex(wParam),
               FormatHex(static_cast<uint64_t>(lParam))};
  if (!AdmitCall("DefWindowProcA", std::move(args))) return 0;
  return win32_core::DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  Args args = {FormatPointer(deviceContext), win32_double::PixelFormatText(request)};
  if (!AdmitCall("ChoosePixelFormat", std::move(args))) return 0;
  // Kept before the core chooses, so a test can read the request even when no format is found for
  // it. A null request leaves the earlier one in place.
  if (request != nullptr) S().lastPixelFormat = *request;
  return win32_core::ChoosePixelFormat(deviceContext, request);
}

BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* request) {
  // The descriptor is recorded here but not kept: lastPixelFormat still holds what
  // ChoosePixelFormat was asked for.
  Args args = {FormatPointer(deviceContext), Number(format),
               win32_double::PixelFormatText(request)};
  if (!AdmitCall("SetPixelFormat", std::move(args))) return FALSE;
  return win32_core::SetPixelFormat(deviceContext, format, request);
}

BOOL WINAPI SwapBuffers(HDC deviceContext) {
  if (!AdmitCall("SwapBuffers", Args{FormatPointer(deviceContext)})) return FALSE;
  return win32_core::SwapBuffers(deviceContext);
}

HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  if (!AdmitCall("wglCreateContext", Args{FormatPointer(deviceContext)})) return nullptr;
  return win32_core::wglCreateContext(deviceContext);
}

// The backend learns which context it is to make current from the call.
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
  Args args = {FormatPointer(deviceContext), FormatPointer(glContext)};
  if (!AdmitCall("wglMakeCurrent", std::move(args))) return FALSE;
  // MakeGlContextCurrent in the backend copies this handle to currentContext, so it has to be set
  // before the core runs. After a refused call the old value stays.
  S().requestedContext = glContext;
  return win32_core::wglMakeCurrent(deviceContext, glContext);
}

BOOL WINAPI wglDeleteContext(HGLRC glContext) {
  if (!AdmitCall("wglDeleteContext", Args{FormatPointer(glContext)})) return FALSE;
  return win32_core::wglDeleteContext(glContext);
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  if (!AdmitCall("ChangeDisplaySettingsA", Args{win32_double::ModeText(mode), FormatHex(flags)})) {
    return DISP_CHANGE_FAILED;
  }
  // A null mode restores the display and carries no request, so the last real one is kept. After a
  // switch to 800x600 and a restore, LastDisplayMode still gives 800x600.
  if (mode != nullptr) {
    S().lastMode = *mode;
    S().lastFlags = flags;
  }
  return win32_core::ChangeDisplaySettingsA(mode, flags);
}

BOOL WINAPI EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
  // Hex keeps the special mode numbers readable: ENUM_CURRENT_SETTINGS, which is -1 as a DWORD, is
  // recorded as 0xffffffff.
  Args args = {Quote(deviceName), FormatHex(modeNumber), FormatPointer(mode)};
  if (!AdmitCall("EnumDisplaySettingsA", std::move(args))) return FALSE;
  return win32_core::EnumDisplaySettingsA(deviceName, modeNumber, mode);
}

// A refused call changes nothing and reports the counter as it stands.
int WINAPI ShowCursor(BOOL show) {
  if (!AdmitCall("ShowCursor", Args{Number(show)})) return win32_core::state.cursorCounter;
  // The double keeps its own tally of admitted calls beside the core's counter, which is the one
  // returned. Any nonzero show adds one: show, hide, hide leaves the tally at -1 when it began at
  // 0.
  S().cursorCounter += show ? 1 : -1;
  return win32_core::ShowCursor(show);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (!AdmitCall("GetModuleHandleA", Args{Quote(moduleName)})) return nullptr;
  return win32_core::GetModuleHandleA(moduleName);
}

DWORD WINAPI GetTickCount(void) {
  // A refused call gives 0, the same answer as a tick count that was never set.
  if (!AdmitCall("GetTickCount", Args{})) return 0;
  return win32_core::GetTickCount();
}

void WINAPI GetSystemTime(SYSTEMTIME* time) {
  // There is no return value to report a refusal, so the caller's structure is simply left
  // unwritten.
  if (!AdmitCall("GetSystemTime", Args{FormatPointer(time)})) return;
  win32_core::GetSystemTime(time);
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  Args args = {FormatPointer(owner), Quote(text), Quote(caption), FormatHex(type)};
  // A refused box returns 0, which is no button's number, and the core is not asked to show
  // anything.
  if (!AdmitCall("MessageBoxA", std::move(args))) return 0;
  return win32_core::MessageBoxA(owner, text, caption, type);
}

}  // extern "C"
