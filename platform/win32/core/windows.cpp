// Windows: creation with the messages it sends, destruction, showing, the
// frame, user data and the device context.
#include "core/core.h"
#include "core/frame.h"
#include "core/operations.h"

namespace win32_core {
namespace {

// Serial 1 gives window 0x10010 and device context 0x20010. These are keys to look up, not
// addresses to follow.
template <typename Handle>
Handle MakeHandle(uintptr_t base, uintptr_t serial) {
  return reinterpret_cast<Handle>(base + serial * 0x10);
}

// Holds the caller's own string pointers, so it serves only while CreateWindowExA runs. A null
// windowName stays null here, though the window's record stores an empty title.
CREATESTRUCTA CreationRecord(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                             int y, int width, int height, HWND parent, HMENU menu,
                             HINSTANCE instance, LPVOID param) {
  CREATESTRUCTA creation = {};
  creation.lpCreateParams = param;
  creation.hInstance = instance;
  creation.hMenu = menu;
  creation.hwndParent = parent;
  creation.cy = height;
  creation.cx = width;
  creation.y = y;
  creation.x = x;
  creation.style = static_cast<LONG>(style);
  creation.lpszName = windowName;
  creation.lpszClass = className;
  creation.dwExStyle = exStyle;
  return creation;
}

// A topmost pop-up made while the display mode is changed, covering the
// whole display in that mode, is what the platform shows full screen.
bool CoversChangedMode(DWORD style, DWORD exStyle, int x, int y, int width, int height,
                       DisplayMode* mode) {
  if (!(style & WS_POPUP) || !(exStyle & WS_EX_TOPMOST) || !ChangedDisplayMode(mode)) return false;
  // In a 640 x 480 mode, a window at (-4, 0) of 648 x 480 covers the screen, as its right edge is
  // at 644. One at (1, 0) does not, however wide.
  return x <= 0 && y <= 0 && x + width >= mode->width && y + height >= mode->height;
}

// Pop-ups and children learn their size as they are made; an overlapped
// window only when it is first shown.
bool SizedAtCreation(DWORD style) { return (style & (WS_POPUP | WS_CHILD)) != 0; }

}  // namespace

// The pointer goes stale when DestroyWindow erases the record. A window procedure may cause that,
// so look the handle up again after a Send.
Window* FindWindow(HWND handle) {
  auto found = state.windows.find(handle);
  return found == state.windows.end() ? nullptr : &found->second;
}

Window* FindWindowByDeviceContext(HDC deviceContext) {
  if (deviceContext == nullptr) return nullptr;
  for (auto& entry : state.windows) {
    if (entry.second.deviceContext == deviceContext) return &entry.second;
  }
  return nullptr;
}

// The comparison is exact, so className must be in the canonical form that FindClassProcedure
// gives CreateWindowExA.
bool ClassHasWindows(const std::string& className) {
  for (auto& entry : state.windows) {
    if (entry.second.className == className) return true;
  }
  return false;
}

// Runs the procedure at once, past the queue. A window that no longer exists yields 0, so callers
// may send to a handle that an earlier message destroyed.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* record = FindWindow(window);
  if (record == nullptr) return 0;
  return record->procedure(window, message, wParam, lParam);
}

void SendSize(HWND window, WPARAM kind) {
  Window* record = FindWindow(window);
  if (record == nullptr) return;
  // The width goes in the low word and the height in the high one: 640 x 480 gives 0x01E00280.
  LPARAM size = kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(record->clientWidth, record->clientHeight);
  Send(window, WM_SIZE, kind, size);
}

// The visitor must not destroy windows, since erasing the entry being visited would invalidate the
// loop's iterator.
void ForEachWindow(void (*visit)(Window* window, void* context), void* context) {
  for (auto& entry : state.windows) visit(&entry.second, context);
}

// With a caption, a sizing frame and no menu, a client area of 800 x 600 grows by 4 left, right
// and below and by 23 above, to 808 x 627.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) {
  if (rect == nullptr) return FALSE;
  win32_frame::GrowByFrame(rect, style, menu);
  return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  std::string canonicalClass;
  WNDPROC procedure = FindClassProcedure(className, &canonicalClass);
  if (procedure == nullptr || !win32_backend::OpenDisplay()) return nullptr;

  DisplayMode screen = CurrentDisplayMode();
  int outerWidth = width, outerHeight = height;
  win32_frame::ClampToLargestTrackingSize(style, screen.width, screen.height, &outerWidth,
                                          &outerHeight);

  ++state.windowSerial;
  HWND handle = MakeHandle<HWND>(0x10000, state.windowSerial);
  // The record must be in the map before WM_CREATE is sent, because Send finds the procedure
  // through it.
  Window& record = state.windows[handle];
  record.handle = handle;
  record.deviceContext = MakeHandle<HDC>(0x20000, state.windowSerial);
  record.procedure = procedure;
  record.className = canonicalClass;
  record.title = windowName != nullptr ? windowName : "";
  record.style = style;
  record.exStyle = exStyle;
  record.x = x;
  record.y = y;
  record.width = outerWidth;
  record.height = outerHeight;
  RECT frame = win32_frame::FrameFor(style, menu != nullptr);
  // On an 800 x 600 screen, an overlapped window with caption and sizing frame asked for at 808 x
  // 627 has been clamped to 808 x 612, which leaves a client area of 800 x 585.
  record.clientWidth = outerWidth - frame.left - frame.right;
  record.clientHeight = outerHeight - frame.top - frame.bottom;
  // An outer size smaller than the frame gives an empty client area, not a negative one.
  if (record.clientWidth < 0) record.clientWidth = 0;
  if (record.clientHeight < 0) record.clientHeight = 0;
  record.fullscreen =
      CoversChangedMode(style, exStyle, x, y, outerWidth, outerHeight, &record.fullscreenMode);
  record.needsSize = !SizedAtCreation(style);
  win32_backend::AttachWindow(&record);

  CREATESTRUCTA creation = CreationRecord(exStyle, className, windowName, style, x, y, outerWidth,
                                          outerHeight, parent, menu, instance, param);
  // A result of -1 refuses the window. It then goes through the ordinary destruction, so the
  // procedure receives WM_DESTROY as well.
  if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
    ::DestroyWindow(handle);
    return nullptr;
  }
  if (SizedAtCreation(style)) SendSize(handle, SIZE_RESTORED);
  if (FindWindow(handle) == nullptr) return nullptr;  // the procedure destroyed it
  if (style & WS_VISIBLE) ::ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND window) {
  if (FindWindow(window) == nullptr) return FALSE;
  // Sent while the record is still whole, so the procedure can still use the window and its device
  // context.
  Send(window, WM_DESTROY, 0, 0);
  Window* record = FindWindow(window);
  if (record == nullptr) return TRUE;  // destroyed again from inside WM_DESTROY
  // The record is needed up to the erase, so that comes last. Discarding the queued messages keeps
  // PeekMessageA from returning one for a window that is gone.
  DetachContextFrom(record);
  win32_backend::ReleaseWindow(record);
  DiscardMessagesFor(window);
  state.windows.erase(window);
  return TRUE;
}

// The result tells whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND window, int command) {
  Window* record = FindWindow(window);
  if (record == nullptr) return FALSE;
  BOOL wasVisible = record->shown ? TRUE : FALSE;
  if (command == SW_HIDE) {
    record->shown = false;
    win32_backend::UpdateNativeWindow(record);
    return wasVisible;
  }
  record->shown = true;
  if (!win32_backend::RealiseWindow(record, nullptr)) return wasVisible;
  WPARAM sizeKind = SIZE_RESTORED;
  // An overlapped window still owes its first WM_SIZE here, so even a plain SW_SHOW sends one.
  bool sizeChanged = record->needsSize;
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
    sizeChanged = !record->minimized;
    record->minimized = true;
    sizeKind = SIZE_MINIMIZED;
  } else if (command == SW_MAXIMIZE) {
    // The maximized flag survives minimizing, so the minimized flag is tested too: maximizing a
    // minimized window sends a size, and repeating the command does not.
    sizeChanged = sizeChanged || record->minimized || !record->maximized;
    record->minimized = false;
    record->maximized = true;
    sizeKind = SIZE_MAXIMIZED;
  } else if (command != SW_SHOW) {  // SW_SHOWNORMAL and SW_RESTORE restore
    sizeChanged = sizeChanged || record->minimized || record->maximized;
    record->minimized = false;
    record->maximized = false;
  } else if (record->maximized) {
    sizeKind = SIZE_MAXIMIZED;
  }
  // Cleared before the message goes out, so that a ShowWindow call made from inside WM_SIZE does
  // not send the first size again.
  record->needsSize = false;
  win32_backend::UpdateNativeWindow(record);
  // The record is not touched after this, as the procedure may have destroyed the window.
  if (sizeChanged) SendSize(window, sizeKind);
  return wasVisible;
}

// Only GWLP_USERDATA is kept. A result of 0 can mean an unknown window, another index or a
// previous value of 0.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  Window* record = FindWindow(window);
  if (record == nullptr || index != GWLP_USERDATA) return 0;
  LONG_PTR previous = record->userData;
  record->userData = value;
  return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  Window* record = FindWindow(window);
  if (record == nullptr || index != GWLP_USERDATA) return 0;
  return record->userData;
}

// Every window keeps its own device context for its whole life (CS_OWNDC).
HDC GetDC(HWND window) {
  Window* record = FindWindow(window);
  if (record == nullptr) return nullptr;
  ++record->deviceContextsHeld;
  return record->deviceContext;
}

int ReleaseDC(HWND window, HDC deviceContext) {
  Window* record = FindWindow(window);
  if (record == nullptr || record->deviceContext != deviceContext) return 0;
  // The count stops at zero, and a surplus release with the right handle still returns 1.
  if (record->deviceContextsHeld > 0) --record->deviceContextsHeld;
  return 1;
}

}  // namespace win32_core
