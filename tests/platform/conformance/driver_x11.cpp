// The suite's driver on the SDL backend: real X input through xdotool.
#include "conformance.h"
#include "key_names.h"
#include "x11_input.h"

namespace conformance {

Platform CurrentPlatform() { return Platform::kSdl; }

// Each call looks the window up by its title and fails when there is none. A key XdotoolKeyName
// does not know adds no name, so it is left out while the call can still return true.
bool PressKeys(const std::string& title, const std::vector<UINT>& keys) {
  unsigned long window = x11_input::FindWindow(title);
  if (window == 0) return false;
  std::string names;
  for (UINT key : keys) names += " " + XdotoolKeyName(key);
  // The --sync option holds the keys back until the window has the focus, as they go to whichever
  // window has it.
  return x11_input::Xdotool("windowfocus --sync " + std::to_string(window) + " key --delay 30" +
                            names);
}

bool HoldKey(const std::string& title, UINT key, int milliseconds) {
  unsigned long window = x11_input::FindWindow(title);
  if (window == 0) return false;
  std::string name = XdotoolKeyName(key);
  // One command presses, sleeps and releases, so the repeats come from the X server's own
  // autorepeat. 1500 ms becomes "sleep 1.500000".
  return x11_input::Xdotool("windowfocus --sync " + std::to_string(window) + " keydown " + name +
                            " sleep " + std::to_string(milliseconds / 1000.0) + " keyup " + name);
}

// After "keydown" the key stays down until a later call with "keyup".
static bool KeyAction(const std::string& title, const char* action, UINT key) {
  unsigned long window = x11_input::FindWindow(title);
  return window != 0 && x11_input::Xdotool("windowfocus --sync " + std::to_string(window) + " " +
                                           action + " " + XdotoolKeyName(key));
}

bool PressKeyDown(const std::string& title, UINT key) { return KeyAction(title, "keydown", key); }
bool ReleaseKey(const std::string& title, UINT key) { return KeyAction(title, "keyup", key); }

bool RequestClose(const std::string& title) {
  unsigned long window = x11_input::FindWindow(title);
  return window != 0 && x11_input::SendCloseRequest(window);
}

bool ScreenSize(int* width, int* height) { return x11_input::ScreenSize(width, height); }

// MessageBoxA blocks its caller, so the key press must already be running in the background before
// the box opens.
BoxUser::BoxUser(const std::string& caption)
    : state_(new x11_input::BackgroundCommand(KeyOnFocusedWindowScript(caption, "Return"))) {}

BoxUser::~BoxUser() { delete static_cast<x11_input::BackgroundCommand*>(state_); }

}  // namespace conformance
