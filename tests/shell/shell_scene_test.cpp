// The shell with the real scene on the scripted Win32 double: keys, the close
// box, screen-mode toggles and the run time, driven by scripted input and clock.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display_window.h"
#include "scene.h"
#include "scene_state.h"
#include "win32_double.h"

namespace {

class ShellSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    win32_double::Reset();
    win32_double::SetCallLimit(200000);
    lastSecond = 0;
    elapsedSeconds = 0;
    musicStarted = 0;
    swaps = 0;
  }
  void TearDown() override { win32_double::SetOnCall(nullptr); }

  // Runs WinMain, calling `afterSwap(n)` after the n-th SwapBuffers (counted from 1).
  int Run(std::function<void(int)> afterSwap) {
    win32_double::SetOnCall([this, afterSwap](const win32_double::Call& call) {
      if (call.name == "SwapBuffers") afterSwap(++swaps);
    });
    char commandLine[] = "";
    return WinMain(reinterpret_cast<HINSTANCE>(0x4000), nullptr, commandLine, SW_SHOWNORMAL);
  }

  static int CountCalls(const std::string& name) {
    std::vector<std::string> names = win32_double::CallNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  static void Press(UINT key) { win32_double::PostInput(WM_KEYDOWN, key, 0); }

  int swaps;
};

TEST_F(ShellSceneTest, EscapeEndsTheProgramOnTheNextFrame) {
  EXPECT_EQ(Run([](int swap) { if (swap == 1) Press(VK_ESCAPE); }), 0);
  EXPECT_EQ(swaps, 2);
  EXPECT_EQ(win32_double::Windows().size(), 1u);
  EXPECT_EQ(isRunning, 0);
}

TEST_F(ShellSceneTest, TheCloseBoxEndsTheProgramLikeEscape) {
  EXPECT_EQ(Run([](int swap) {
              if (swap == 1) win32_double::PostInput(WM_SYSCOMMAND, SC_CLOSE, 0);
            }),
            0);
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(win32_double::Windows().size(), 1u);
  EXPECT_EQ(CountCalls("DestroyWindow"), 1) << "the window is destroyed once, by the shell";
  EXPECT_EQ(isRunning, 0);
}

TEST_F(ShellSceneTest, F1RebuildsTheWindowOnceInTheOtherModeAndF1AgainReturns) {
  EXPECT_EQ(Run([](int swap) {
              if (swap == 1 || swap == 3) Press(VK_F1);
              if (swap == 5) Press(VK_ESCAPE);
            }),
            0);
  std::vector<win32_double::WindowInfo> windows = win32_double::Windows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].style, DWORD(WS_POPUP));
  EXPECT_EQ(windows[1].style, DWORD(WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(windows[2].style, DWORD(WS_POPUP));
  EXPECT_EQ(wantFullscreen, 1);
  // The frame that asked for the toggle finishes; no further frame runs on that window.
  EXPECT_EQ(swaps, 6);
  // Each rebuild loads both pictures again into new texture names on the new context.
  EXPECT_EQ(CountCalls("wglCreateContext"), 3);
  EXPECT_EQ(win32_double::LiveContexts(), 0);
}

TEST_F(ShellSceneTest, EscapeAndF1InOneFrameEndTheProgram) {
  EXPECT_EQ(Run([](int swap) {
              if (swap == 1) {
                Press(VK_ESCAPE);
                Press(VK_F1);
              }
            }),
            0);
  EXPECT_EQ(win32_double::Windows().size(), 1u);
  EXPECT_EQ(wantFullscreen, 1) << "the toggle message queued behind WM_QUIT is never handled";
}

TEST_F(ShellSceneTest, HeldF1ActsAgainOnlyWithANewKeyDownForTheNewWindow) {
  EXPECT_EQ(Run([](int swap) {
              if (swap == 1) Press(VK_F1);
              // the new window starts with F1 cleared although it was never released
              if (swap == 4) Press(VK_F1);  // auto-repeat reaching the new window
              if (swap == 6) Press(VK_ESCAPE);
            }),
            0);
  EXPECT_EQ(win32_double::Windows().size(), 3u);
}

TEST_F(ShellSceneTest, RunEndsAtTheFrameWhoseCountExceedsTenSeconds) {
  struct RunCase {
    WORD firstSecond;
    int expectedFrames;
  };
  // One clock second per frame: from second 30 the first frame counts already,
  // so the eleventh frame ends the run; across a minute the step 59 -> 0 is lost.
  const RunCase cases[] = {{30, 11}, {55, 12}, {0, 12}};
  for (const RunCase& c : cases) {
    SetUp();
    SYSTEMTIME clock = {2026, 12, 3, 16, 10, 20, c.firstSecond, 0};
    win32_double::SetSystemTime(clock);
    int status = Run([&clock](int) {
      clock.wSecond = (clock.wSecond + 1) % 60;
      win32_double::SetSystemTime(clock);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(swaps, c.expectedFrames) << "first second " << c.firstSecond;
    EXPECT_EQ(elapsedSeconds, 11);
    TearDown();
  }
}

TEST(SampleSecondTest, CountsIncreasesOfTheSecondsField) {
  struct Case {
    const char* name;
    int lastBefore;
    std::vector<WORD> seconds;
    int expectedElapsed;
  };
  const Case cases[] = {
      {"first sample above zero counts", 0, {30}, 1},
      {"first sample at zero does not", 0, {0}, 0},
      {"the same second twice counts once", 0, {5, 5, 5}, 1},
      {"59 to 0 is not counted", 0, {58, 59, 0, 1}, 3},
      {"a long pause counts once", 0, {10, 50}, 2},
      {"a pause across the minute counts nothing", 40, {20}, 0},
  };
  for (const Case& c : cases) {
    win32_double::Reset();
    lastSecond = c.lastBefore;
    elapsedSeconds = 0;
    for (WORD second : c.seconds) {
      SYSTEMTIME clock = {2026, 12, 3, 16, 10, 20, second, 0};
      win32_double::SetSystemTime(clock);
      SampleSecond();
    }
    EXPECT_EQ(elapsedSeconds, c.expectedElapsed) << c.name;
    EXPECT_EQ(lastSecond, c.seconds.back()) << c.name;
  }
}

}  // namespace
