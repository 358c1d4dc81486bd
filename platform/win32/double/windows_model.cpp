// The double's classes, windows and message queue, with the same rules as the
// SDL backend: messages sent during creation, showing and closing; a queue
// that PeekMessageA filters by window; scripted input delivered while peeking.
#include <strings.h>

#include "double/double_state.h"
#include "shared/message_filter.h"
#include "shared/creation_record.h"
#include "shared/window_frame.h"

namespace win32_double {
namespace {

using win32_queue::kThreadMessagesOnly;

// Names match without regard to case, so "Main" and "MAIN" are one class to registration, creation
// and removal alike. The pointer leads into the class list and holds only until a class is added
// or erased.
ClassEntry* FindClass(const char* name) {
  if (name == nullptr) return nullptr;
  for (ClassEntry& entry : S().classes) {
    if (strcasecmp(entry.name.c_str(), name) == 0) return &entry;
  }
  return nullptr;
}

std::string Rect(const RECT* rect) {
  if (rect == nullptr) return "NULL";
  return "(" + Number(rect->left) + "," + Number(rect->top) + "," + Number(rect->right) + "," +
         Number(rect->bottom) + ")";
}

// The stored client size stays as it is while minimized, and only the message carries 0, so a
// later restore can report the old size. A restored 640 by 480 window sends 0x01E00280: height in
// the high word, width in the low.
void SendSize(HWND window, WPARAM kind) {
  WindowEntry* entry = FindWindowEntry(window);
  if (entry == nullptr) return;
  entry->minimized = kind == SIZE_MINIMIZED;
  LPARAM size = kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(entry->clientWidth, entry->clientHeight);
  Send(window, WM_SIZE, kind, size);
}

void Queue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG entry = {};
  entry.hwnd = window;
  entry.message = message;
  entry.wParam = wParam;
  entry.lParam = lParam;
  entry.time = S().ticks;
  S().queue.push_back(entry);
}

}  // namespace

// Destroyed windows stay in the list with alive cleared, so a stale handle finds nothing. Look the
// entry up again after a Send, because the window procedure may have destroyed the window
// meanwhile.
WindowEntry* FindWindowEntry(HWND window) {
  for (WindowEntry& entry : S().windows) {
    if (entry.info.alive && entry.info.handle == window) return &entry;
  }
  return nullptr;
}

WindowEntry* FindWindowByDc(HDC deviceContext) {
  for (WindowEntry& entry : S().windows) {
    if (entry.info.alive && entry.deviceContext == deviceContext) return &entry;
  }
  return nullptr;
}

// Calls the window procedure directly, without passing through the queue. A dead or null window
// gives 0, which CreateWindowExA can't tell from a handler that accepted WM_CREATE, hence its
// second lookup at the end.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowEntry* entry = FindWindowEntry(window);
  if (entry == nullptr) return 0;
  return entry->procedure(window, message, wParam, lParam);
}

// The target is the newest live window at the time of posting, not of delivery. With no live
// window the input is dropped.
void PostInput(UINT message, WPARAM wParam, LPARAM lParam) {
  for (auto it = S().windows.rbegin(); it != S().windows.rend(); ++it) {
    if (!it->info.alive) continue;
    MSG input = {};
    input.hwnd = it->info.handle;
    input.message = message;
    input.wParam = wParam;
    input.lParam = lParam;
    S().input.push_back(input);
    return;
  }
}

void DeliverInput() {
  std::vector<MSG> arrived;
  // The batch is taken out before the loop, because a WM_SIZE handler may post more input or
  // destroy a window, and both change S().input. What is posted meanwhile waits for the next
  // delivery.
  arrived.swap(S().input);
  for (const MSG& input : arrived) {
    WindowEntry* entry = FindWindowEntry(input.hwnd);
    // An earlier WM_SIZE in the same batch may have destroyed this window.
    if (entry == nullptr) continue;
    // Sizes go straight to the procedure while other input is queued, so a size can reach the
    // program before a key that was posted ahead of it.
    if (input.message == WM_SIZE) {
      if (input.wParam != SIZE_MINIMIZED) {
        entry->clientWidth = LOWORD(input.lParam);
        entry->clientHeight = HIWORD(input.lParam);
      }
      entry->minimized = input.wParam == SIZE_MINIMIZED;
      Send(input.hwnd, WM_SIZE, input.wParam, input.lParam);
    } else {
      Queue(input.hwnd, input.message, input.wParam, input.lParam);
    }
  }
}

}  // namespace win32_double

using namespace win32_double;

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  std::vector<std::string> args;
  if (windowClass == nullptr) {
    args = {"NULL"};
  } else {
    args = {Number(windowClass->cbSize),
            FormatHex(windowClass->style),
            FormatPointer(reinterpret_cast<const void*>(windowClass->lpfnWndProc)),
            Number(windowClass->cbClsExtra),
            Number(windowClass->cbWndExtra),
            FormatPointer(windowClass->hInstance),
            FormatPointer(windowClass->hIcon),
            FormatPointer(windowClass->hCursor),
            FormatPointer(windowClass->hbrBackground),
            Quote(windowClass->lpszMenuName),
            Quote(windowClass->lpszClassName),
            FormatPointer(windowClass->hIconSm)};
  }
  // Record runs first, so a null call is recorded too. When it returns true, the call ends with
  // its failure value; the other entry points follow the same pattern.
  if (Record("RegisterClassExA", args) || windowClass == nullptr) return 0;
  State& s = S();
  // Kept even when the registration is refused below. The name is copied and the pointer
  // redirected to the copy, so that it doesn't depend on the caller's string.
  s.lastClass = *windowClass;
  s.lastClassName = windowClass->lpszClassName != nullptr ? windowClass->lpszClassName : "";
  s.lastClass.lpszClassName = s.lastClassName.c_str();
  if (windowClass->cbSize != sizeof(WNDCLASSEXA) || windowClass->lpszClassName == nullptr ||
      *windowClass->lpszClassName == '\0' || windowClass->lpfnWndProc == nullptr ||
      FindClass(windowClass->lpszClassName) != nullptr) {
    return 0;
  }
  ClassEntry entry;
  entry.name = windowClass->lpszClassName;
  entry.info = *windowClass;
  // The caller owns that string; lookups use the copy in entry.name.
  entry.info.lpszClassName = nullptr;
  s.classes.push_back(entry);
  // The first class in an empty list gets 0xC000, the next 0xC001; never 0, which means failure.
  return static_cast<ATOM>(0xC000 + s.classes.size() - 1);
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (Record("UnregisterClassA", {Quote(className), FormatPointer(instance)})) return FALSE;
  ClassEntry* entry = FindClass(className);
  if (entry == nullptr) return FALSE;
  // Only live windows hold their class. The exact comparison is enough, since className was copied
  // from the class entry and not from the caller's spelling.
  for (const WindowEntry& window : S().windows) {
    if (window.info.alive && window.className == entry->name) return FALSE;
  }
  // The pointer's distance from the start of the array is the index to erase.
  S().classes.erase(S().classes.begin() + (entry - S().classes.data()));
  return TRUE;
}

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  // The name is recorded as a pointer because IDC_ARROW is a number in pointer form and can't be
  // read as text.
  if (Record("LoadCursorA", {FormatPointer(instance), FormatPointer(cursorName)})) return nullptr;
  static HICON__ arrow;
  if (instance == nullptr && cursorName == IDC_ARROW) return &arrow;
  return nullptr;
}

extern "C" BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  // The arguments are formatted before the rectangle grows, so the record shows the values passed
  // in.
  if (Record("AdjustWindowRectEx",
             {Rect(rect), FormatHex(style), Number(menu), FormatHex(exStyle)}) ||
      rect == nullptr) {
    return FALSE;
  }
  win32_frame::GrowByFrame(rect, style, menu);
  return TRUE;
}

extern "C" HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                       DWORD style, int x, int y, int width, int height,
                                       HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (Record("CreateWindowExA",
             {FormatHex(exStyle), Quote(className), Quote(windowName), FormatHex(style), Number(x),
              Number(y), Number(width), Number(height), FormatPointer(parent), FormatPointer(menu),
              FormatPointer(instance), FormatPointer(param)})) {
    return nullptr;
  }
  ClassEntry* windowClass = FindClass(className);
  if (windowClass == nullptr) return nullptr;
  State& s = S();
  // Counted up before use and not lowered on failure, so a destroyed window's handle doesn't come
  // back. Serial 1 gives window 0x10010 and device context 0x20010.
  ++s.serial;
  HWND handle = reinterpret_cast<HWND>(0x10000 + s.serial * 0x10);
  WindowEntry entry = {};
  entry.info = WindowInfo{handle, exStyle, style, x, y, width, height, true};
  entry.procedure = windowClass->info.lpfnWndProc;
  entry.className = windowClass->name;
  entry.deviceContext = reinterpret_cast<HDC>(0x20000 + s.serial * 0x10);
  // The screen is the first display mode's size.
  int outerWidth = width, outerHeight = height;
  if (!s.modes.empty()) {
    win32_frame::ClampToLargestTrackingSize(style, s.modes[0].first, s.modes[0].second,
                                            &outerWidth, &outerHeight);
  }
  // The fields are used as border thicknesses, not coordinates: with 8 on the left and 8 on the
  // right, an outer width of 800 leaves 784.
  RECT frame = win32_frame::FrameFor(style, menu != nullptr);
  entry.clientWidth = outerWidth - frame.left - frame.right;
  entry.clientHeight = outerHeight - frame.top - frame.bottom;
  // A window smaller than its frame has an empty client area; a negative size would wrap to a
  // large 16-bit value in MAKELPARAM.
  if (entry.clientWidth < 0) entry.clientWidth = 0;
  if (entry.clientHeight < 0) entry.clientHeight = 0;
  if ((style & WS_POPUP) && (exStyle & WS_EX_TOPMOST) && s.modeChanged) {
    entry.clientWidth = s.changedMode.first;  // full screen: it fills the mode
    entry.clientHeight = s.changedMode.second;
  }
  // Must come before WM_CREATE: Send finds the procedure through this list, and the handler may
  // already use the handle, for instance to store its user data.
  s.windows.push_back(entry);

  CREATESTRUCTA creation = win32_creation::CreationRecord(
      exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
  // A handler refuses creation with -1. The cleanup goes through the public DestroyWindow, so it
  // is recorded as a call and the procedure still gets WM_DESTROY.
  if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  SendSize(handle, SIZE_RESTORED);
  // Either handler may have destroyed the window, and then the caller must not receive its handle.
  if (FindWindowEntry(handle) == nullptr) return nullptr;
  return handle;
}

extern "C" BOOL WINAPI DestroyWindow(HWND window) {
  if (Record("DestroyWindow", {FormatPointer(window)}) || FindWindowEntry(window) == nullptr) {
    return FALSE;
  }
  // Sent while the window still counts as alive, so that the handler can use the handle, for
  // example to read its user data.
  Send(window, WM_DESTROY, 0, 0);
  WindowEntry* entry = FindWindowEntry(window);
  // The handler may itself have destroyed the window, which leaves nothing to do here.
  if (entry == nullptr) return TRUE;
  entry->info.alive = false;
  // Queued messages and undelivered input for the window go with it. Messages posted with a null
  // window stay in the queue.
  auto& queue = S().queue;
  for (auto it = queue.begin(); it != queue.end();) {
    it = it->hwnd == window ? queue.erase(it) : it + 1;
  }
  auto& input = S().input;
  for (auto it = input.begin(); it != input.end();) {
    it = it->hwnd == window ? input.erase(it) : it + 1;
  }
  return TRUE;
}

extern "C" BOOL WINAPI ShowWindow(HWND window, int command) {
  if (Record("ShowWindow", {FormatPointer(window), Number(command)})) return FALSE;
  WindowEntry* entry = FindWindowEntry(window);
  if (entry == nullptr) return FALSE;
  // The result is the previous visibility, not success: showing a hidden window returns FALSE. It
  // is read before SendSize, whose handler may destroy the window.
  BOOL wasVisible = entry->visible ? TRUE : FALSE;
  entry->visible = command != SW_HIDE;
  if (command == SW_HIDE) return wasVisible;
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
    SendSize(window, SIZE_MINIMIZED);
  } else {
    SendSize(window, command == SW_MAXIMIZE ? SIZE_MAXIMIZED : SIZE_RESTORED);
  }
  return wasVisible;
}

extern "C" LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Record("DefWindowProcA", {FormatPointer(window), FormatHex(message), FormatHex(wParam),
                                FormatHex(static_cast<uint64_t>(lParam))})) {
    return 0;
  }
  // The low four bits are masked off before comparing, so 0xF063 counts as SC_CLOSE. Closing takes
  // two steps: WM_CLOSE goes to the window's own procedure, and the window is destroyed only if
  // that message is passed on to here.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
    Send(window, WM_CLOSE, 0, 0);
  } else if (message == WM_CLOSE) {
    DestroyWindow(window);
  }
  return 0;
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  if (Record("SetWindowLongPtrA",
             {FormatPointer(window), Number(index), FormatHex(static_cast<uint64_t>(value))})) {
    return 0;
  }
  WindowEntry* entry = FindWindowEntry(window);
  // Only the user-data slot exists. A result of 0 can mean failure or a previous value of 0.
  if (entry == nullptr || index != GWLP_USERDATA) return 0;
  LONG_PTR previous = entry->userData;
  entry->userData = value;
  return previous;
}

extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  if (Record("GetWindowLongPtrA", {FormatPointer(window), Number(index)})) return 0;
  WindowEntry* entry = FindWindowEntry(window);
  if (entry == nullptr || index != GWLP_USERDATA) return 0;
  return entry->userData;
}

extern "C" BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Record("PostMessageA", {FormatPointer(window), FormatHex(message), FormatHex(wParam),
                              FormatHex(static_cast<uint64_t>(lParam))})) {
    return FALSE;
  }
  // A null window is allowed and queues a message that belongs to no window.
  if (window != nullptr && FindWindowEntry(window) == nullptr) return FALSE;
  Queue(window, message, wParam, lParam);
  return TRUE;
}

extern "C" BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax,
                                    UINT removeFlags) {
  if (Record("PeekMessageA", {FormatPointer(window), FormatHex(filterMin), FormatHex(filterMax),
                              FormatHex(removeFlags)}) ||
      msg == nullptr) {
    return FALSE;
  }
  // kThreadMessagesOnly is a filter value, not a window, so it is exempt from the lookup.
  if (window != nullptr && window != kThreadMessagesOnly && FindWindowEntry(window) == nullptr) {
    return FALSE;
  }
  // Delivery comes before the search, so this same peek can find the new input. Size handlers
  // therefore run inside the peek, even when the filter excludes WM_SIZE or nothing is to be
  // removed.
  DeliverInput();
  auto& queue = S().queue;
  return win32_queue::TakeFirstMatch(queue, msg, window, filterMin, filterMax, removeFlags) ? TRUE
                                                                                         : FALSE;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) {
    Record("DispatchMessageA", {"NULL"});
    return 0;
  }
  if (Record("DispatchMessageA",
             {FormatPointer(msg->hwnd), FormatHex(msg->message), FormatHex(msg->wParam),
              FormatHex(static_cast<uint64_t>(msg->lParam))})) {
    return 0;
  }
  // A message without a window, or for one destroyed since, reaches no procedure and gives 0.
  return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

extern "C" BOOL WINAPI WaitMessage(void) {
  if (Record("WaitMessage", {})) return FALSE;
  // Returns at once even when nothing arrived, so a waiting loop can't hang here; new input is
  // ready for the next peek.
  DeliverInput();
  return TRUE;
}
