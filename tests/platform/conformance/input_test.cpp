// Input from the user: keys arrive as posted WM_KEYDOWN and WM_KEYUP with
// virtual-key codes, a held key repeats, and the close box arrives as the
// close command.
#include "window_fixture.h"

namespace {

using conformance::WindowTest;

class InputTest : public WindowTest {
 protected:
  // The title matters, as the drivers with real input find the window by it. Pumping after the
  // show clears what creating and showing left in the queue, so a case starts with its own input.
  HWND MakeShown(const char* title) {
    HWND window = Make(title, WS_POPUP, 64, 48);
    ShowWindow(window, SW_SHOWNORMAL);
    conformance::PumpPending(window);
    return window;
  }

  // The key messages the window's queue delivered, in order, up to the
  // given number of releases.
  std::vector<MSG> TakeKeys(HWND window, size_t releases) {
    // The number of key-downs is not known beforehand, since a held key repeats, so the loop
    // counts releases instead. If TakePosted gives up first, the list comes back short and the
    // caller's size check fails.
    std::vector<MSG> keys;
    size_t released = 0;
    MSG msg;
    while (released < releases && conformance::TakePosted(window, WM_KEYDOWN, WM_KEYUP, &msg)) {
      keys.push_back(msg);
      if (msg.message == WM_KEYUP) ++released;
    }
    return keys;
  }

  // The same without the repeats a loaded machine's keyboard may add while a
  // key is down: each must be a key-down of the key that is down, marked as
  // down before.
  std::vector<MSG> TakePresses(HWND window, size_t releases) {
    std::vector<MSG> presses;
    for (const MSG& key : TakeKeys(window, releases)) {
      // A key-down is a repeat when the last kept message is a key-down of the same key. Down,
      // down, up of F1 thus becomes down, up. Down, up, down, up keeps all four, because a release
      // lies between the two presses.
      bool repeat = key.message == WM_KEYDOWN && !presses.empty() &&
                    presses.back().message == WM_KEYDOWN && presses.back().wParam == key.wParam;
      if (repeat) {
        EXPECT_NE(key.lParam & (LPARAM(1) << 30), 0) << "a repeat is marked as down before";
        continue;
      }
      presses.push_back(key);
    }
    return presses;
  }
};

// The name becomes both the test's suffix and part of the window title. GoogleTest allows only
// letters, digits and underscores in a suffix, hence "Digit" for '7'.
struct KeyCase {
  const char* name;
  UINT virtualKey;
};

class KeyTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, APressIsAPostedKeyDownThenKeyUp) {
  const KeyCase& c = GetParam();
  std::string title = std::string("key ") + c.name;
  HWND window = MakeShown(title.c_str());
  ASSERT_TRUE(conformance::PressKeys(title, {c.virtualKey}));
  std::vector<MSG> keys = TakePresses(window, 1);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(keys[0].wParam, c.virtualKey);
  EXPECT_EQ(keys[0].lParam & 0xFFFF, 1) << "a repeat count of one";
  // Bit 30 of lParam tells whether the key was down before and bit 31 whether it is being
  // released, so a first press has neither and a release has both.
  EXPECT_EQ(keys[0].lParam & (LPARAM(3) << 30), 0) << "not down before, not being released";
  EXPECT_EQ(keys[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(keys[1].wParam, c.virtualKey);
  EXPECT_EQ(keys[1].lParam & (LPARAM(3) << 30), LPARAM(3) << 30) << "down before, being released";
  // Posted, not sent: the procedure only sees them when they are dispatched.
  EXPECT_TRUE(Of(window, WM_KEYDOWN).empty());
}

TEST_F(InputTest, KeysTypedInARowArriveInTheirOrder) {
  // Control is pressed and released by itself, so F5 after it is a plain key and not a
  // combination.
  const std::vector<UINT> typed = {VK_ESCAPE, VK_F1,    'A',     '0',        '9',
                                   VK_UP,     VK_RIGHT, VK_DOWN, VK_CONTROL, VK_F5};
  HWND window = MakeShown("typed keys");
  ASSERT_TRUE(conformance::PressKeys("typed keys", typed));
  std::vector<MSG> presses = TakePresses(window, typed.size());
  // Ten keys give 20 messages, and message i belongs to key i / 2. Message 7, for example, is the
  // release of key 3, the '0'.
  ASSERT_EQ(presses.size(), 2 * typed.size());
  for (size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE("key " + std::to_string(i / 2));
    EXPECT_EQ(presses[i].message, static_cast<UINT>(i % 2 == 0 ? WM_KEYDOWN : WM_KEYUP));
    EXPECT_EQ(presses[i].wParam, typed[i / 2]);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"Escape", VK_ESCAPE}, KeyCase{"F1", VK_F1},
                                           KeyCase{"A", 'A'}, KeyCase{"Z", 'Z'},
                                           KeyCase{"Digit", '7'}, KeyCase{"Return", VK_RETURN},
                                           KeyCase{"Space", VK_SPACE}, KeyCase{"Shift", VK_SHIFT},
                                           KeyCase{"Left", VK_LEFT}, KeyCase{"F12", VK_F12}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(InputTest, AHeldKeyRepeatsItsKeyDown) {
  HWND window = MakeShown("held key");
  // On the double, 1500 ms gives one press, 25 repeats at 500, 540 and so on to 1460 ms, and one
  // release. Real keyboards repeat at their own rate, so the case asks only for a press, one
  // repeat and a release.
  ASSERT_TRUE(conformance::HoldKey("held key", VK_F1, 1500));
  // TakeKeys is used and not TakePresses, which would drop the very repeats this case checks.
  std::vector<MSG> keys = TakeKeys(window, 1);
  ASSERT_GE(keys.size(), 3u) << "no repeat within a second and a half";
  EXPECT_EQ(keys.front().lParam & (LPARAM(1) << 30), 0) << "the first press was not down before";
  // The loop leaves out the first press and the final release, which are checked separately.
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    EXPECT_EQ(keys[i].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[i].wParam, static_cast<WPARAM>(VK_F1));
    EXPECT_NE(keys[i].lParam & (LPARAM(1) << 30), 0) << "a repeat is marked as down before";
  }
  EXPECT_EQ(keys.back().message, static_cast<UINT>(WM_KEYUP));
}

TEST_F(InputTest, TheCloseBoxIsThePostedCloseCommandWhoseDefaultClosesTheWindow) {
  HWND window = MakeShown("close box");
  ASSERT_TRUE(conformance::RequestClose("close box"));
  MSG msg = {};
  ASSERT_TRUE(conformance::TakePosted(window, WM_SYSCOMMAND, WM_SYSCOMMAND, &msg));
  // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
  // before comparing.
  EXPECT_EQ(msg.wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
  // Clearing the record first means that WM_CLOSE and WM_DESTROY below can only come from this
  // dispatch. Both are there when it returns, as the default handling sends them and does not post
  // them.
  ReceivedMessages().clear();
  DispatchMessageA(&msg);
  EXPECT_FALSE(Of(window, WM_CLOSE).empty());
  EXPECT_FALSE(Of(window, WM_DESTROY).empty());
}

}  // namespace
