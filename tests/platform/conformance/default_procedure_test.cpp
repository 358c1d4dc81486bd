// DefWindowProcA: the close command closes, closing destroys, the rest is
// answered with 0; and the window's user data.
#include "window_fixture.h"

namespace {

using conformance::WindowTest;

// Calls DefWindowProcA directly and reads its effects from the messages that the window's
// recording procedure receives, then checks the data and device context a window holds. Each row
// of the table starts with a new window and an emptied record. Whether the window survived is
// judged twice: by a recorded WM_DESTROY and by whether it still accepts a posted message.
struct DefaultCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  bool destroys;  // the window is gone afterwards, after WM_CLOSE and WM_DESTROY
};

class DefaultProcedureTest : public WindowTest,
                             public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultProcedureTest, HandlesTheMessageAsThePlatformDoes) {
  const DefaultCase& c = GetParam();
  HWND window = Make(c.name, WS_OVERLAPPEDWINDOW, 200, 200);
  ASSERT_NE(window, nullptr);
  // Drops what creation sent, so that the checks below see just the effects of the one call.
  ReceivedMessages().clear();
  EXPECT_EQ(DefWindowProcA(window, c.message, c.wParam, 0), 0);
  bool closed = !Of(window, WM_CLOSE).empty();
  bool destroyed = !Of(window, WM_DESTROY).empty();
  EXPECT_EQ(destroyed, c.destroys);
  // The close command sends WM_CLOSE through the window's procedure, where it is recorded. In the
  // "Close" row the message goes straight to the default procedure, so the record holds WM_DESTROY
  // but no WM_CLOSE.
  EXPECT_EQ(closed, c.destroys && c.message != WM_CLOSE);
  // Posting to a destroyed window fails, so FALSE is expected exactly where the row destroys.
  EXPECT_EQ(PostMessageA(window, WM_USER, 0, 0) == FALSE, c.destroys);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DefaultProcedureTest,
    ::testing::Values(DefaultCase{"SystemClose", WM_SYSCOMMAND, SC_CLOSE, true},
                      // The command's low four bits are the platform's own.
                      DefaultCase{"SystemCloseWithLowBits", WM_SYSCOMMAND, SC_CLOSE | 0x2, true},
                      DefaultCase{"Close", WM_CLOSE, 0, true},
                      DefaultCase{"PrivateMessage", WM_USER + 1, 0, false},
                      DefaultCase{"Size", WM_SIZE, SIZE_RESTORED, false}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, UserDataHoldsAWholePointer) {
  HWND window = Make("user data", WS_POPUP, 10, 10);
  // Its address supplies a real pointer value; on a 64-bit build, storage that kept 32 bits could
  // lose its upper half.
  static int record;
  const LONG_PTR whole = reinterpret_cast<LONG_PTR>(&record);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);
  // The setter returns the previous value: 0 the first time, and the stored pointer when it is
  // cleared below.
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, whole), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), whole);
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 0), whole);
}

TEST_F(WindowTest, AWindowKeepsOneDeviceContext) {
  HWND window = Make("device context", WS_POPUP, 10, 10);
  HDC first = GetDC(window);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetDC(window), first);
  EXPECT_EQ(ReleaseDC(window, first), 1);
  // A second release succeeds as well, because releasing does not use up a context the window
  // keeps.
  EXPECT_EQ(ReleaseDC(window, first), 1);
  HWND other = Make("another device context", WS_POPUP, 10, 10);
  HDC others = GetDC(other);
  ASSERT_NE(others, nullptr);
  EXPECT_NE(others, first);
  // Wine releases any window's own context for any window (docs/windows.md).
  if (conformance::CurrentPlatform() != conformance::Platform::kWine) {
    EXPECT_EQ(ReleaseDC(window, others), 0) << "another window's context is not this window's";
  }
  // The owner can still release its context after the other window's attempt.
  EXPECT_EQ(ReleaseDC(other, others), 1);
}

}  // namespace
