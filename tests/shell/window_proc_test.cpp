// WindowProc's message table, case by case, on a window of the scripted double.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display_window.h"
#include "presentation_window.h"
#include "win32_double.h"

namespace {

// Calls WindowProc directly with one message at a time and checks its result, the window's record,
// the key table, the globals isRunning and wantFullscreen, and the message queue. Each test gets a
// fresh window on the double, created with a pointer to its record, through which WindowProc finds
// the state to change. The table at the end holds the cases; the parameterised test first puts the
// state opposite to what a case expects, so that a message that does nothing is noticed.
enum class Result { kZero, kDefault };

// One message and what it must do. Both terminates and toggles expect a WM_QUIT; they differ in
// which global changes, and that is how the shell tells the end of the program from a rebuild.
struct ProcCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  Result result;
  // What the message must change, checked on the record and the module state.
  int visibleAfter;  // -1: unchanged
  int keyIndex;      // -1: no key checked
  int keyAfter;
  bool terminates;  // WM_QUIT queued and isRunning cleared
  bool toggles;     // wantFullscreen flipped and WM_QUIT queued, isRunning kept
};

void PrintTo(const ProcCase& c, std::ostream* os) { *os << c.name; }

class WindowProcTest : public ::testing::TestWithParam<ProcCase> {
 protected:
  // The order matters: filling the record supplies the class information that registration and
  // creation use. The last argument of CreateWindowExA hands the record to the window procedure
  // during creation.
  void SetUp() override {
    win32_double::Reset();
    FillPresentationWindow(&window, reinterpret_cast<HINSTANCE>(0x4000), 0);
    // A fatal failure in SetUp keeps the test body from running on a window that does not exist.
    ASSERT_TRUE(RegisterWindowClass(&window.classInfo));
    display.window =
        CreateWindowExA(WS_EX_APPWINDOW, "OpenGL", "pomrel!", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                        nullptr, nullptr, window.classInfo.instance, &display);
    ASSERT_NE(display.window, nullptr);
    // Both start at 1, so clearing the one or flipping the other shows as 0.
    isRunning = 1;
    wantFullscreen = 1;
  }

  // Counts only from the given index on, which leaves out the default handling done while the
  // window was created.
  static int DefaultCallsSince(size_t index) {
    int n = 0;
    const std::vector<win32_double::Call>& calls = win32_double::Calls();
    for (size_t i = index; i < calls.size(); ++i) n += calls[i].name == "DefWindowProcA";
    return n;
  }

  // Takes messages off the queue until it meets WM_QUIT, so a second call for the same message
  // would not find it again.
  bool QuitQueuedForTheWindow() {
    MSG msg;
    while (PeekMessageA(&msg, display.window, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return true;
    }
    return false;
  }

  PresentationWindow window;
  // References into window, so what WindowProc changes through the stored pointer is seen here
  // directly.
  DisplayWindow& display = window.display;
  KeyTable& keys = window.keys;
};

TEST_F(WindowProcTest, CreationStoresTheRecordAsTheWindowsUserData) {
  EXPECT_EQ(GetWindowLongPtrA(display.window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&display));
}

TEST_P(WindowProcTest, HandlesTheMessageAsTheTableSays) {
  const ProcCase& c = GetParam();
  display.isVisible = c.visibleAfter == 1 ? 0 : 1;
  // A case that expects 1 starts from 0 and the other way round: KeyUpLetter finds 'A' pressed and
  // must clear it.
  if (c.keyIndex >= 0) keys.keyDown[c.keyIndex] = c.keyAfter ? 0 : 1;
  KeyTable keysBefore = keys;
  size_t callsBefore = win32_double::Calls().size();

  LRESULT result = WindowProc(display.window, c.message, c.wParam, c.lParam);

  if (c.result == Result::kZero) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(DefaultCallsSince(callsBefore), 0) << "the default handling must not run";
  } else {
    // At least one, since default handling may send further messages: for SC_CLOSE it sends
    // WM_CLOSE, which comes back to WindowProc and ends the run.
    EXPECT_GE(DefaultCallsSince(callsBefore), 1) << "the default handling must run";
  }
  if (c.visibleAfter >= 0) {
    EXPECT_EQ(display.isVisible, c.visibleAfter);
  }
  if (c.keyIndex >= 0) {
    EXPECT_EQ(keys.keyDown[c.keyIndex], c.keyAfter);
    // Evens out the one key that may change, so that the comparison of whole tables covers the
    // others.
    keysBefore.keyDown[c.keyIndex] = keys.keyDown[c.keyIndex];
  }
  EXPECT_EQ(std::memcmp(&keys, &keysBefore, sizeof(keys)), 0) << "no other key changed";
  EXPECT_EQ(isRunning, c.terminates ? 0 : 1);
  EXPECT_EQ(wantFullscreen, c.toggles ? 0 : 1);
  EXPECT_EQ(QuitQueuedForTheWindow(), c.terminates || c.toggles);
}

// WM_SIZE carries the width in the low word and the height in the high word, here 0x01E00280.
const LPARAM k640By480 = (480 << 16) | 640;

// The key cases sit on the edges of the table: 0 and 255 are stored, while 256 goes to the default
// handling. 0x1070 would become 0x70 if it were cut to a byte, so the range check has to see the
// whole value.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowProcTest,
    ::testing::Values(
        ProcCase{"SizeRestored", WM_SIZE, SIZE_RESTORED, k640By480, Result::kZero, 1, -1, 0, false,
                 false},
        ProcCase{"SizeMaximized", WM_SIZE, SIZE_MAXIMIZED, k640By480, Result::kZero, 1, -1, 0,
                 false, false},
        ProcCase{"SizeMinimized", WM_SIZE, SIZE_MINIMIZED, 0, Result::kZero, 0, -1, 0, false,
                 false},
        ProcCase{"SizeOther", WM_SIZE, 3, k640By480, Result::kDefault, -1, -1, 0, false, false},
        ProcCase{"Close", WM_CLOSE, 0, 0, Result::kZero, -1, -1, 0, true, false},
        ProcCase{"KeyDownLetter", WM_KEYDOWN, 'A', 0, Result::kZero, -1, 'A', 1, false, false},
        ProcCase{"KeyUpLetter", WM_KEYUP, 'A', 0, Result::kZero, -1, 'A', 0, false, false},
        ProcCase{"KeyDownEscape", WM_KEYDOWN, VK_ESCAPE, 0, Result::kZero, -1, VK_ESCAPE, 1, false,
                 false},
        ProcCase{"KeyDown255", WM_KEYDOWN, 255, 0, Result::kZero, -1, 255, 1, false, false},
        ProcCase{"KeyUp0", WM_KEYUP, 0, 0, Result::kZero, -1, 0, 0, false, false},
        ProcCase{"KeyDownAbove255", WM_KEYDOWN, 256, 0, Result::kDefault, -1, -1, 0, false, false},
        ProcCase{"KeyUpAbove255", WM_KEYUP, 0x1070, 0, Result::kDefault, -1, -1, 0, false, false},
        ProcCase{"ScreenSaverRefused", WM_SYSCOMMAND, SC_SCREENSAVE, 0, Result::kZero, -1, -1, 0,
                 false, false},
        ProcCase{"MonitorPowerRefused", WM_SYSCOMMAND, SC_MONITORPOWER, 0, Result::kZero, -1, -1, 0,
                 false, false},
        ProcCase{"ScreenSaverWithLowBits", WM_SYSCOMMAND, SC_SCREENSAVE | 2, 0, Result::kDefault,
                 -1, -1, 0, false, false},
        ProcCase{"SystemClose", WM_SYSCOMMAND, SC_CLOSE, 0, Result::kDefault, -1, -1, 0, true,
                 false},
        ProcCase{"ToggleMode", kToggleModeMessage, 0, 0, Result::kDefault, -1, -1, 0, false, true},
        ProcCase{"Other", WM_NULL, 0, 0, Result::kDefault, -1, -1, 0, false, false}),
    [](const ::testing::TestParamInfo<ProcCase>& info) { return std::string(info.param.name); });

}  // namespace
