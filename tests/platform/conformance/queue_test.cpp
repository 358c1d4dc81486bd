// The thread's message queue: what a window filter takes, in which order,
// WM_QUIT posted to a window, what destruction drops, dispatching and waiting.
#include <thread>

#include "window_fixture.h"

namespace {

using conformance::WindowTest;

// The three values follow one another, so a range from kFirst to kThird covers exactly these. They
// lie above WM_USER, clear of the system's own messages.
const UINT kFirst = WM_USER + 10;
const UINT kSecond = WM_USER + 11;
const UINT kThird = WM_USER + 12;

struct Taken {
  HWND window;
  UINT message;
};

// One filter for PeekMessageA and what it should let through. A filterMin and filterMax of 0 mean
// no limit on the message number.
struct FilterCase {
  const char* name;
  int filter;  // 0: no window, 1: window A, 2: window B
  UINT filterMin, filterMax;
  std::vector<int> taken;  // indexes of the posted messages, in the order they come
};

class FilterTest : public WindowTest, public ::testing::WithParamInterface<FilterCase> {};

// Posted: 0 to no window, 1 and 2 to A, 3 to B, 4 WM_QUIT to A.
TEST_P(FilterTest, PeekTakesWhatTheFilterTakesInPostedOrder) {
  const FilterCase& c = GetParam();
  HWND a = Make("filter a", WS_POPUP, 10, 10);
  HWND b = Make("filter b", WS_POPUP, 10, 10);
  // The null filter drains both windows, so nothing from their creation comes before the posted
  // messages.
  conformance::PumpPending(nullptr);
  // Each pair of window and message occurs once, so a taken message can be traced back to its
  // index. kFirst is posted twice, but once to no window and once to B.
  const Taken posted[] = {{nullptr, kFirst}, {a, kSecond}, {a, kThird}, {b, kFirst}, {a, WM_QUIT}};
  for (const Taken& message : posted)
    ASSERT_TRUE(PostMessageA(message.window, message.message, 0, 0));
  HWND filter = c.filter == 0 ? nullptr : c.filter == 1 ? a : b;
  MSG msg;
  std::vector<int> taken;
  // PeekMessageA returns nonzero for WM_QUIT too, unlike GetMessage, so the loop ends only when
  // the filter finds nothing more.
  while (PeekMessageA(&msg, filter, c.filterMin, c.filterMax, PM_REMOVE)) {
    for (int i = 0; i < 5; ++i) {
      // A message that matches no pair is ignored, so one the system adds meanwhile does not upset
      // the result.
      if (posted[i].window == msg.hwnd && posted[i].message == msg.message) taken.push_back(i);
    }
  }
  EXPECT_EQ(taken, c.taken);
}

// Window A's own messages are 1, 2 and 4. Limiting the range to kSecond up to kThird drops 4, the
// WM_QUIT. With no window given, kFirst alone finds 0 and 3, across windows.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{"AnyWindow", 0, 0, 0, {0, 1, 2, 3, 4}},
                      FilterCase{"WindowA", 1, 0, 0, {1, 2, 4}},
                      FilterCase{"WindowB", 2, 0, 0, {3}},
                      FilterCase{"WindowAFromSecondToThird", 1, kSecond, kThird, {1, 2}},
                      FilterCase{"QuitOfWindowA", 1, WM_QUIT, WM_QUIT, {4}},
                      FilterCase{"FirstOfAnyWindow", 0, kFirst, kFirst, {0, 3}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, PeekWithoutRemovingLeavesTheMessageFirst) {
  HWND window = Make("no remove", WS_POPUP, 10, 10);
  conformance::PumpPending(window);
  ASSERT_TRUE(PostMessageA(window, kFirst, 1, 2));
  ASSERT_TRUE(PostMessageA(window, kSecond, 3, 4));
  MSG msg = {};
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, kFirst);
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kFirst);
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 2);
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kSecond);
  // The empty queue shows that the peek without removal left one copy of the first message and not
  // two.
  EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
}

// The time is the tick count when it was posted (counted without sign, as it
// wraps after 49 days).
TEST_F(WindowTest, APostedMessageCarriesTheTickCountOfItsPosting) {
  HWND window = Make("posted time", WS_POPUP, 10, 10);
  conformance::PumpPending(window);
  DWORD before = GetTickCount();
  ASSERT_TRUE(PostMessageA(window, kFirst, 0, 0));
  DWORD after = GetTickCount();
  MSG msg = {};
  ASSERT_TRUE(PeekMessageA(&msg, window, kFirst, kFirst, PM_REMOVE));
  // Both differences are unsigned, so they hold across the wrap. With before at 0xFFFFFFF0, time
  // at 5 and after at 0x10, they are 21 and 32. A time earlier than before would give a huge
  // number and fail.
  EXPECT_LE(msg.time - before, after - before)
      << "posted at " << msg.time << ", between " << before << " and " << after;
}

TEST_F(WindowTest, DestroyingAWindowDropsItsMessagesAndNothingMoreCanBePostedToIt) {
  HWND kept = Make("kept", WS_POPUP, 10, 10);
  HWND doomed = Make("doomed", WS_POPUP, 10, 10);
  conformance::PumpPending(nullptr);
  // The doomed window's message is posted first, so it would come out ahead of the kept one if it
  // survived.
  ASSERT_TRUE(PostMessageA(doomed, kFirst, 0, 0));
  ASSERT_TRUE(PostMessageA(kept, kSecond, 0, 0));
  ASSERT_TRUE(DestroyWindow(doomed));
  EXPECT_FALSE(Of(doomed, WM_DESTROY).empty());
  EXPECT_FALSE(PostMessageA(doomed, kThird, 0, 0));
  EXPECT_FALSE(DestroyWindow(doomed));
  MSG msg;
  // The range ends at kThird so that the refused post would show up as well, had it been queued
  // after all.
  std::vector<UINT> left;
  while (PeekMessageA(&msg, nullptr, kFirst, kThird, PM_REMOVE)) left.push_back(msg.message);
  EXPECT_EQ(left, std::vector<UINT>{kSecond});
}

// The result depends on both parameters, so the dispatch test sees that they arrive and that the
// result comes back: 40 and 2 give 42.
LRESULT CALLBACK AnsweringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFirst) return static_cast<LRESULT>(wParam + lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DispatchTest, DispatchCallsTheProcedureAndGivesItsResult) {
  WNDCLASSEXA windowClass = RecordingClass("ConformanceAnswering");
  // Only the procedure of the recording class is replaced, so this window's messages are not
  // recorded.
  windowClass.lpfnWndProc = AnsweringProcedure;
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "ConformanceAnswering", "answering", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  conformance::PumpPending(window);
  ASSERT_TRUE(PostMessageA(window, kFirst, 40, 2));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, window, kFirst, kFirst, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&msg), 42);
  // The window goes first, as a class cannot be unregistered while a window of it exists.
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassA("ConformanceAnswering", nullptr));
}

TEST_F(WindowTest, WaitMessageReturnsAtOnceForAMessagePostedSinceTheLastPeek) {
  HWND window = Make("wait posted", WS_POPUP, 10, 10);
  conformance::PumpPending(window);
  ASSERT_TRUE(PostMessageA(window, kFirst, 0, 0));
  // No peek may come between the post and this call. It would mark the message as seen, and the
  // wait would then block.
  EXPECT_TRUE(WaitMessage());
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, window, kFirst, kFirst, PM_REMOVE));
}

TEST_F(WindowTest, WaitMessageAfterAPeekWaitsForInput) {
  if (conformance::CurrentPlatform() == conformance::Platform::kDouble) {
    GTEST_SKIP() << "the double's input is all there at once: nothing to wait for";
  }
  HWND window = Make("wait input", WS_POPUP, 64, 48);
  ShowWindow(window, SW_SHOWNORMAL);
  conformance::PumpPending(window);
  ASSERT_TRUE(PostMessageA(window, kFirst, 0, 0));
  MSG msg;
  // The filter matches nothing, so kFirst stays in the queue, yet the peek makes it old for
  // WaitMessage.
  ASSERT_TRUE(PeekMessageA(&msg, window, kSecond, kSecond, PM_NOREMOVE) == FALSE);
  // The posted message has been seen: only the key below can end the wait.
  bool keyArrived = false;
  // The key is pressed from a second thread because this one is about to block in WaitMessage.
  std::thread user([] { conformance::PressKeys("wait input", {'X'}); });
  // Other messages can end a wait too, so each return is followed by a look for the key, up to 200
  // times.
  for (int i = 0; i < 200 && !keyArrived; ++i) {
    ASSERT_TRUE(WaitMessage());
    keyArrived = PeekMessageA(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) != FALSE;
  }
  // A std::thread must be joined before it is destroyed, or the program is terminated.
  user.join();
  EXPECT_TRUE(keyArrived);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('X'));
}

}  // namespace
