// The thread's message queue: posting, peeking with a window filter,
// dispatching and waiting, the default window procedure, and what input
// becomes. Input is pumped from the backend while peeking and waiting: keys
// and the close box are posted, size changes sent.
#include <deque>

#include "core/core.h"
#include "core/input.h"
#include "core/operations.h"

namespace win32_core {
namespace {

// The window filter that takes only messages posted to no window.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

bool Matches(const MSG& message, HWND filter, UINT filterMin, UINT filterMax) {
  if (filter == kThreadMessagesOnly) {
    if (message.hwnd != nullptr) return false;
  } else if (filter != nullptr && message.hwnd != filter) {
    return false;
  }
  if (filterMin == 0 && filterMax == 0) return true;
  return message.message >= filterMin && message.message <= filterMax;
}

// Copies the first message the filter takes into msg, removing it with PM_REMOVE.
bool TakeFirstMatch(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags) {
  std::deque<MSG>& queue = state.queue;
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!Matches(*it, filter, filterMin, filterMax)) continue;
    *msg = *it;
    if (removeFlags & PM_REMOVE) queue.erase(it);
    return true;
  }
  return false;
}

// The key message's lParam: a repeat count of 1, the scan code, whether the
// key was down before, and for a release that it is being released.
LPARAM KeyFlags(const Input& input) {
  LPARAM flags = 1 | (static_cast<LPARAM>(input.scanCode & 0xFF) << 16);
  if (input.kind == Input::kKeyUp) {
    flags |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
  } else if (input.repeat) {
    flags |= LPARAM(1) << 30;
  }
  return flags;
}

}  // namespace

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG entry = {};
  entry.hwnd = window;
  entry.message = message;
  entry.wParam = wParam;
  entry.lParam = lParam;
  entry.time = win32_backend::TickCount();
  state.queue.push_back(entry);
  state.postedSinceLastLook = true;
}

void DiscardMessagesFor(HWND window) {
  std::deque<MSG>& queue = state.queue;
  for (auto it = queue.begin(); it != queue.end();) {
    it = it->hwnd == window ? queue.erase(it) : it + 1;
  }
}

void DeliverInput(const Input& input) {
  Window* record = FindWindow(input.window);
  if (record == nullptr) return;
  HWND window = record->handle;
  switch (input.kind) {
    case Input::kKeyDown:
    case Input::kKeyUp:
      if (input.virtualKey == 0) break;
      Post(window, input.kind == Input::kKeyDown ? WM_KEYDOWN : WM_KEYUP, input.virtualKey,
           KeyFlags(input));
      break;
    case Input::kCloseRequest: Post(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case Input::kMinimized:
      if (record->minimized) break;
      record->minimized = true;
      SendSize(window, SIZE_MINIMIZED);
      break;
    case Input::kMaximized:
      if (record->maximized && !record->minimized) break;
      record->minimized = false;
      record->maximized = true;
      SendSize(window, SIZE_MAXIMIZED);
      break;
    case Input::kRestored:
      if (!record->minimized && !record->maximized) break;
      record->minimized = false;
      record->maximized = false;
      SendSize(window, SIZE_RESTORED);
      break;
    case Input::kResized:
      if (input.width == record->clientWidth && input.height == record->clientHeight) break;
      record->clientWidth = input.width;
      record->clientHeight = input.height;
      if (!record->minimized) SendSize(window, record->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
      break;
  }
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr && FindWindow(window) == nullptr) return FALSE;
  Post(window, message, wParam, lParam);
  return TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr) return FALSE;
  if (window != nullptr && window != kThreadMessagesOnly && FindWindow(window) == nullptr) {
    return FALSE;
  }
  win32_backend::PumpInput();
  state.postedSinceLastLook = false;
  return TakeFirstMatch(msg, window, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Returns at once when a message was posted since the queue was last looked
// at; otherwise when input arrives.
BOOL WaitMessage() {
  if (state.postedSinceLastLook) {
    state.postedSinceLastLook = false;
    return TRUE;
  }
  return win32_backend::WaitForInput() ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) Send(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE: ::DestroyWindow(window); return 0;
    default: return 0;
  }
}

}  // namespace win32_core
