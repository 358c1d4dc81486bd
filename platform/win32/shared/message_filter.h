// The thread's message queue rules both platform backends follow: which
// queued messages a PeekMessageA filter takes, and taking the first of them.
#ifndef POMREL_PLATFORM_MESSAGE_FILTER_H
#define POMREL_PLATFORM_MESSAGE_FILTER_H

#include <windows.h>

#include <deque>

namespace win32_queue {

// The window filter that takes only messages posted to no window.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

inline bool Matches(const MSG& message, HWND filter, UINT filterMin, UINT filterMax) {
  if (filter == kThreadMessagesOnly) {
    if (message.hwnd != nullptr) return false;
  } else if (filter != nullptr && message.hwnd != filter) {
    return false;
  }
  if (filterMin == 0 && filterMax == 0) return true;
  return message.message >= filterMin && message.message <= filterMax;
}

// Copies the first message the filter takes into msg, removing it with PM_REMOVE.
inline bool TakeFirstMatch(std::deque<MSG>& queue, MSG* msg, HWND filter, UINT filterMin,
                           UINT filterMax, UINT removeFlags) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!Matches(*it, filter, filterMin, filterMax)) continue;
    *msg = *it;
    if (removeFlags & PM_REMOVE) queue.erase(it);
    return true;
  }
  return false;
}

}  // namespace win32_queue

#endif
