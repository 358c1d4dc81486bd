// The Win32 conformance suite: the behaviours of the platform that the shell
// and the scene rely on, written against windows.h alone. It runs on the SDL
// backend (real X input through xdotool), on the scripted double, and built
// with MinGW-w64 against the real Windows headers under Wine (real X input
// again). A case that cannot hold on one of them says so where it skips.
//
// Each run supplies the driver below: which platform it is, and how a user's
// input reaches a window there.
#ifndef POMREL_TESTS_PLATFORM_CONFORMANCE_H
#define POMREL_TESTS_PLATFORM_CONFORMANCE_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace conformance {

enum class Platform { kSdl, kDouble, kWine };
Platform CurrentPlatform();

// Presses and releases each key in turn in the shown window with this title,
// giving it the keyboard first; holding a key down instead for the given
// milliseconds (long enough for the keyboard to repeat it).
bool PressKeys(const std::string& title, const std::vector<UINT>& keys);
bool HoldKey(const std::string& title, UINT key, int milliseconds);
// Only presses the key, or only releases it.
bool PressKeyDown(const std::string& title, UINT key);
bool ReleaseKey(const std::string& title, UINT key);
// Asks the window to close, as a window manager's close box does.
bool RequestClose(const std::string& title);
// The size the screen has now, as another program of the display sees it.
bool ScreenSize(int* width, int* height);

// A user who, while the test blocks in MessageBoxA, presses Return in the box
// with this caption once it is up; gone when the object is.
class BoxUser {
 public:
  explicit BoxUser(const std::string& caption);
  ~BoxUser();
  BoxUser(const BoxUser&) = delete;
  BoxUser& operator=(const BoxUser&) = delete;

 private:
  void* state_;
};

// Test helpers, the same everywhere.
void SleepMilliseconds(int milliseconds);
// Dispatches the window's messages until done() holds or 20 s have passed.
bool PumpUntil(HWND window, const std::function<bool()>& done);
// Dispatches whatever the window has queued.
void PumpPending(HWND window);
// Takes the first of the window's queued messages from first to last,
// waiting up to 20 s for one, without dispatching anything.
bool TakePosted(HWND window, UINT first, UINT last, MSG* msg);

}  // namespace conformance

#endif
