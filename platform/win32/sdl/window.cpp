// Windows: creation with the messages it sends, destruction, showing,
// user data, the device context and the default procedure.
#include "window_table.h"

#include <map>

#include "shared/creation_record.h"
#include "shared/window_frame.h"

namespace win32_sdl {
namespace {

// Owns the window records and carries each window from creation to destruction. Calls find a
// record by its handle, and sent messages go straight to the record's procedure through
// SendToWindow. CreateWindowExA makes only the record; the SDL window follows when the window is
// first shown or gets its pixel format. A procedure may destroy its window during any sent
// message, so a record pointer must be looked up again after a send. Adding or erasing other
// windows does not move a record in the map.
std::map<HWND, WindowRecord> windows;
// Only counts up, so the handle of a destroyed window is not given to a later one.
uintptr_t windowSerial = 0;

template <typename Handle>
Handle MakeHandle(uintptr_t base, uintptr_t serial) {
  // The first window, serial 1, gets handle 0x10010 and device context 0x20010.
  return reinterpret_cast<Handle>(base + serial * 0x10);
}

}  // namespace

WindowRecord* FindWindowRecord(HWND window) {
  auto found = windows.find(window);
  return found == windows.end() ? nullptr : &found->second;
}

WindowRecord* FindWindowByDeviceContext(HDC deviceContext) {
  if (deviceContext == nullptr) return nullptr;
  for (auto& entry : windows) {
    if (entry.second.deviceContext == deviceContext) return &entry.second;
  }
  return nullptr;
}

WindowRecord* FindWindowByNativeId(Uint32 windowId) {
  for (auto& entry : windows) {
    // A record without an SDL window has no id to compare and is passed over.
    if (entry.second.native != nullptr && SDL_GetWindowID(entry.second.native) == windowId) {
      return &entry.second;
    }
  }
  return nullptr;
}

bool ClassHasWindows(const std::string& className) {
  for (auto& entry : windows) {
    if (entry.second.className == className) return true;
  }
  return false;
}

void LeaveFullscreen() {
  for (auto& entry : windows) {
    WindowRecord& record = entry.second;
    if (!record.fullscreen) continue;
    // Cleared even when no SDL window exists yet. The client size is left alone here; a change of
    // it arrives as SDL's size event.
    record.fullscreen = false;
    if (record.native != nullptr) SDL_SetWindowFullscreen(record.native, 0);
  }
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(window);
  // A queued message whose window is gone therefore ends here with 0.
  if (record == nullptr) return 0;
  return record->procedure(window, message, wParam, lParam);
}

void SendSize(HWND window, WPARAM kind) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  // Width goes in the low word and height in the high one: 640 by 480 gives 0x01E00280. A
  // minimized window reports 0.
  LPARAM size = kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(record->clientWidth, record->clientHeight);
  SendToWindow(window, WM_SIZE, kind, size);
}

}  // namespace win32_sdl

using namespace win32_sdl;

extern "C" BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) {
  if (rect == nullptr) return FALSE;
  win32_frame::GrowByFrame(rect, style, menu);
  return TRUE;
}

extern "C" HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                       DWORD style, int x, int y, int width, int height,
                                       HWND parent, HMENU menu, HINSTANCE instance,
                                       LPVOID param) {
  std::string canonicalClass;
  WNDPROC procedure = FindClassProcedure(className, &canonicalClass);
  // Both checks come before the table is touched, so a failure here leaves nothing to undo.
  if (procedure == nullptr || !EnsureVideo()) return nullptr;

  ++windowSerial;
  HWND handle = MakeHandle<HWND>(0x10000, windowSerial);
  // This reference is used only until WM_CREATE is sent. The record is filled in by then, so the
  // procedure can already call GetDC or set its user data.
  WindowRecord& record = windows[handle];
  record.handle = handle;
  record.deviceContext = MakeHandle<HDC>(0x20000, windowSerial);
  record.procedure = procedure;
  record.className = canonicalClass;
  record.title = windowName != nullptr ? windowName : "";
  record.style = style;
  record.exStyle = exStyle;
  SDL_DisplayMode desktop;
  // If SDL cannot tell the desktop's size, the requested size stands.
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    win32_frame::ClampToLargestTrackingSize(style, desktop.w, desktop.h, &width, &height);
  }
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  RECT frame = win32_frame::FrameFor(style, menu != nullptr);
  // With a frame of 8 on either side, a width of 656 leaves a client width of 640.
  record.clientWidth = width - frame.left - frame.right;
  record.clientHeight = height - frame.top - frame.bottom;
  // A window smaller than its frame has an empty client area, not a negative one.
  if (record.clientWidth < 0) record.clientWidth = 0;
  if (record.clientHeight < 0) record.clientHeight = 0;
  // Full-screen needs a topmost popup and a pending mode; the mode is asked for only when both
  // styles are present.
  record.fullscreen = (style & WS_POPUP) && (exStyle & WS_EX_TOPMOST) &&
                      PendingFullscreenMode(&record.fullscreenMode);
  if (record.fullscreen) {  // it fills the mode whatever size it asked for
    record.clientWidth = record.fullscreenMode.w;
    record.clientHeight = record.fullscreenMode.h;
  }

  CREATESTRUCTA creation = win32_creation::CreationRecord(
      exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
  // The procedure refuses the window by returning -1; DestroyWindow then sends WM_DESTROY and
  // removes the record. The creation data lives on this stack, so the procedure must copy what it
  // wants to keep.
  if (SendToWindow(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // Sent for hidden windows too, so the program learns its client size before anything is shown.
  // ShowWindow sends another.
  SendSize(handle, SIZE_RESTORED);
  if (FindWindowRecord(handle) == nullptr) return nullptr;  // the procedure destroyed it
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOWNORMAL);
  return handle;
}

extern "C" BOOL WINAPI DestroyWindow(HWND window) {
  if (FindWindowRecord(window) == nullptr) return FALSE;
  // Sent while the record and any SDL window still exist, so the procedure can release what
  // depends on them.
  SendToWindow(window, WM_DESTROY, 0, 0);
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return TRUE;  // destroyed again from inside WM_DESTROY
  // The GL context is detached before its window goes. Messages are discarded after WM_DESTROY so
  // that those posted by its handler go as well, and the record is erased last because the earlier
  // steps use it.
  DetachContextFrom(record);
  DestroyNativeWindow(record);
  DiscardMessagesFor(window);
  windows.erase(window);
  return TRUE;
}

extern "C" BOOL WINAPI ShowWindow(HWND window, int command) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  // The result tells whether the window was shown before, not whether this call succeeded.
  BOOL wasShown = record->shown ? TRUE : FALSE;
  if (command == SW_HIDE) {
    record->shown = false;
    if (record->native != nullptr) SDL_HideWindow(record->native);
    return wasShown;
  }
  record->shown = true;
  // The first show makes a plain window if no pixel format has made an OpenGL one.
  if (record->native == nullptr && !RealiseNativeWindow(record, false)) return wasShown;
  SDL_ShowWindow(record->native);
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
    SDL_MinimizeWindow(record->native);
    // Set before sending, so that SDL's own minimize event, pumped later, does not send WM_SIZE
    // again.
    record->minimized = true;
    SendSize(window, SIZE_MINIMIZED);
    return wasShown;
  }
  SDL_RaiseWindow(record->native);
  record->minimized = false;
  // Any command other than hiding, minimizing or maximizing counts as a restore and clears both
  // flags.
  record->maximized = command == SW_MAXIMIZE;
  if (record->maximized) SDL_MaximizeWindow(record->native);
  SendSize(window, record->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
  return wasShown;
}

extern "C" LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_SYSCOMMAND:
      // The low four bits of the command are the system's own and are masked off: 0xF062 still
      // counts as SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendToWindow(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      // Reached only if the procedure passes WM_CLOSE on, so a program can keep its window open by
      // handling the message itself.
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  WindowRecord* record = FindWindowRecord(window);
  // Only the user data slot is kept; other indexes store nothing and return 0. A 0 can also be the
  // previous value.
  if (record == nullptr || index != GWLP_USERDATA) return 0;
  LONG_PTR previous = record->userData;
  record->userData = value;
  return previous;
}

extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || index != GWLP_USERDATA) return 0;
  return record->userData;
}

// Every window keeps its own device context for its whole life (CS_OWNDC).
extern "C" HDC WINAPI GetDC(HWND window) {
  // Nothing is counted or allocated: repeated calls return the same handle.
  WindowRecord* record = FindWindowRecord(window);
  return record == nullptr ? nullptr : record->deviceContext;
}

extern "C" int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  WindowRecord* record = FindWindowRecord(window);
  // Only checks that the pair belongs together; the device context stays usable until the window
  // is destroyed.
  return record != nullptr && record->deviceContext == deviceContext ? 1 : 0;
}
