// The xdotool names of the virtual keys the suite presses.
#ifndef POMREL_TESTS_PLATFORM_CONFORMANCE_KEY_NAMES_H
#define POMREL_TESTS_PLATFORM_CONFORMANCE_KEY_NAMES_H

#include <windows.h>

#include <string>

#include "window_search.h"

namespace conformance {

inline std::string XdotoolKeyName(UINT key) {
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key - 'A' + 'a'));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  switch (key) {
    case VK_ESCAPE: return "Escape";
    case VK_RETURN: return "Return";
    case VK_SPACE: return "space";
    case VK_SHIFT: return "shift";
    case VK_CONTROL: return "ctrl";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    default: return "";
  }
}

// The shell script of a user who waits up to 20 s for the window with this
// title to be shown with the keyboard focus, then presses the key.
inline std::string KeyOnFocusedWindowScript(const std::string& title, const std::string& key) {
  return "w=$(" + WindowSearchCommand(title) +
         "); for i in $(seq 200); do"
         " [ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$w\" ] && break; sleep 0.1; done;"
         " xdotool key " +
         key;
}

}  // namespace conformance

#endif
