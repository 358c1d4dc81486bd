// The suite's driver on the double: input as the double scripts it, for the
// newest window, which is the one the case made.
#include "conformance.h"
#include "win32_double.h"

namespace conformance {

Platform CurrentPlatform() { return Platform::kDouble; }

bool PressKeys(const std::string&, const std::vector<UINT>& keys) {
  for (UINT key : keys) {
    win32_double::PostInput(WM_KEYDOWN, key, 1);
    win32_double::PostInput(WM_KEYUP, key, 1 | (LPARAM(3) << 30));
  }
  return true;
}

bool HoldKey(const std::string&, UINT key, int milliseconds) {
  // A keyboard repeats a held key after about half a second, then 25 times a second.
  win32_double::PostInput(WM_KEYDOWN, key, 1);
  for (int held = 500; held < milliseconds; held += 40) {
    win32_double::PostInput(WM_KEYDOWN, key, 1 | (LPARAM(1) << 30));
  }
  win32_double::PostInput(WM_KEYUP, key, 1 | (LPARAM(3) << 30));
  return true;
}

bool PressKeyDown(const std::string&, UINT key) {
  win32_double::PostInput(WM_KEYDOWN, key, 1);
  return true;
}

bool ReleaseKey(const std::string&, UINT key) {
  win32_double::PostInput(WM_KEYUP, key, 1 | (LPARAM(3) << 30));
  return true;
}

bool RequestClose(const std::string&) {
  win32_double::PostInput(WM_SYSCOMMAND, SC_CLOSE, 0);
  return true;
}

bool ScreenSize(int* width, int* height) {
  win32_double::ScreenSize screen = win32_double::CurrentScreenSize();
  *width = screen.width;
  *height = screen.height;
  return true;
}

// The double answers every box at once, as if it were dismissed.
BoxUser::BoxUser(const std::string&) : state_(nullptr) {}
BoxUser::~BoxUser() {}

}  // namespace conformance
