// The thread's message queue: posting, peeking with a window filter,
// dispatching and waiting. SDL's events are pumped while peeking and waiting
// and become posted messages (input, the close box) or sent ones (sizes).
#include "shared/message_filter.h"
#include "window_table.h"

#include <deque>

namespace win32_sdl {
namespace {

// Turns SDL's events into window messages and feeds the program's message loop. PeekMessageA
// drains SDL through TranslateEvent and then takes a match from the queue; DispatchMessageA hands
// a message to its window's procedure. Keys and the close box are queued, but size changes call
// the procedure at once, from inside the pump. The queue and the flag beside it have no lock, so
// these calls belong on one thread.
std::deque<MSG> queue;
// Set by QueueMessage and cleared by a peek or a wait, so a message posted after the last peek
// ends the next wait at once.
bool postedSinceLastLook = false;

using win32_queue::kThreadMessagesOnly;

void PumpEvents() {
  if (!VideoReady()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) TranslateEvent(event);
}

LPARAM KeyFlags(const SDL_KeyboardEvent& key) {
  // Repeat count 1 in the low word, SDL's scancode in bits 16 to 23: scancode 4 gives 0x00040001.
  LPARAM flags = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
  if (key.type == SDL_KEYUP) {
    // Bit 30 says the key was down before, bit 31 that it is going up. A release sets both, a held
    // key's repeat only bit 30.
    flags |= (1L << 30) | (1L << 31);
  } else if (key.repeat) {
    flags |= 1L << 30;
  }
  return flags;
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  WindowRecord* record = FindWindowByNativeId(event.windowID);
  if (record == nullptr) return;
  // The procedure may destroy the window while SendSize runs, so each case updates the record
  // first and does not touch it afterwards.
  HWND window = record->handle;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      QueueMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // ShowWindow sets the flag and sends WM_SIZE itself; SDL's later event then finds nothing to
      // do.
      if (record->minimized) break;
      record->minimized = true;
      SendSize(window, SIZE_MINIMIZED);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      // A maximized window coming back from minimized still has its maximized flag, so both flags
      // are tested.
      if (record->maximized && !record->minimized) break;
      record->minimized = false;
      record->maximized = true;
      SendSize(window, SIZE_MAXIMIZED);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (!record->minimized && !record->maximized) break;
      record->minimized = false;
      record->maximized = false;
      SendSize(window, SIZE_RESTORED);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (event.data1 == record->clientWidth && event.data2 == record->clientHeight) break;
      record->clientWidth = event.data1;
      record->clientHeight = event.data2;
      // While minimized, the new size is only recorded.
      if (!record->minimized) SendSize(window, record->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
      break;
    default:
      break;
  }
}

}  // namespace

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG entry = {};
  entry.hwnd = window;
  entry.message = message;
  entry.wParam = wParam;
  entry.lParam = lParam;
  entry.time = GetTickCount();
  queue.push_back(entry);
  postedSinceLastLook = true;
}

void DiscardMessagesFor(HWND window) {
  for (auto it = queue.begin(); it != queue.end();) {
    // Erasing from a deque invalidates its iterators, so the loop goes on from the one erase
    // returns.
    it = it->hwnd == window ? queue.erase(it) : it + 1;
  }
}

void TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      WindowRecord* record = FindWindowByNativeId(event.key.windowID);
      UINT key = VirtualKeyFor(event.key.keysym.sym);
      if (record == nullptr || key == 0) break;
      QueueMessage(record->handle, event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key,
                   KeyFlags(event.key));
      break;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    default:
      break;  // SDL_QUIT included: closing arrives per window as SC_CLOSE
  }
}

}  // namespace win32_sdl

using namespace win32_sdl;

extern "C" BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed: the message belongs to the thread, and DispatchMessageA passes it to
  // no procedure.
  if (window != nullptr && FindWindowRecord(window) == nullptr) return FALSE;
  QueueMessage(window, message, wParam, lParam);
  return TRUE;
}

extern "C" BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax,
                                    UINT removeFlags) {
  if (msg == nullptr) return FALSE;
  if (window != nullptr && window != kThreadMessagesOnly && FindWindowRecord(window) == nullptr) {
    return FALSE;
  }
  PumpEvents();
  // Cleared after the pump, because this peek already looks at whatever the pump queued.
  postedSinceLastLook = false;
  return win32_queue::TakeFirstMatch(queue, msg, window, filterMin, filterMax, removeFlags) ? TRUE
                                                                                         : FALSE;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

extern "C" BOOL WINAPI WaitMessage(void) {
  if (postedSinceLastLook) {
    postedSinceLastLook = false;
    return TRUE;
  }
  if (!EnsureVideo()) return FALSE;
  SDL_Event event;
  // One event is enough to wake the caller, even if it queued no message, so the caller must peek
  // again.
  if (!SDL_WaitEvent(&event)) return FALSE;
  TranslateEvent(event);
  return TRUE;
}
