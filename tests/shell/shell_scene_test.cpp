// The shell with the real scene on the scripted Win32 double: keys, the close
// box, screen-mode toggles and the run time, driven by scripted input and clock.
// The scene's state lives as long as the process, as in the presentation, so
// each case runs in a process of its own and starts from the scene's state at
// process start.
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
  EXPECT_EQ(Run([](int swap) {
              if (swap == 1) Press(VK_ESCAPE);
            }),
            0);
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
  std::vector<win32_double::WindowSummary> windows = win32_double::Windows();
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

struct RunCase {
  const char* name;
  WORD firstSecond;
  int expectedFrames;
};

class RunLength : public ShellSceneTest, public testing::WithParamInterface<RunCase> {};

// One clock second per frame: from second 30 the first frame counts already,
// so the eleventh frame ends the run; across a minute the step 59 -> 0 is lost.
TEST_P(RunLength, EndsAtTheFrameWhoseCountExceedsTenSeconds) {
  const RunCase& c = GetParam();
  SYSTEMTIME clock = {2026, 12, 3, 16, 10, 20, c.firstSecond, 0};
  win32_double::SetSystemTime(clock);
  int status = Run([&clock](int) {
    clock.wSecond = (clock.wSecond + 1) % 60;
    win32_double::SetSystemTime(clock);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(swaps, c.expectedFrames);
  EXPECT_EQ(elapsedSeconds, 11);
  EXPECT_EQ(musicStarted, 1);
}

INSTANTIATE_TEST_SUITE_P(Clocks, RunLength,
                         testing::Values(RunCase{"FromSecond30", 30, 11},
                                         RunCase{"AcrossAMinute", 55, 12},
                                         RunCase{"FromSecond0", 0, 12}),
                         [](const testing::TestParamInfo<RunCase>& info) {
                           return std::string(info.param.name);
                         });

struct SampleCase {
  const char* name;
  int lastBefore;
  std::vector<WORD> seconds;
  int expectedCount;
};

void SampleAt(WORD second) {
  SYSTEMTIME clock = {2026, 12, 3, 16, 10, 20, second, 0};
  win32_double::SetSystemTime(clock);
  SampleSecond();
}

// Each case first brings the last sample to lastBefore and counts from there.
TEST(SampleSecondTest, CountsIncreasesOfTheSecondsField) {
  const SampleCase cases[] = {
      {"first sample above zero counts", 0, {30}, 1},
      {"a sample at zero does not", 0, {0}, 0},
      {"the same second twice counts once", 0, {5, 5, 5}, 1},
      {"59 to 0 is not counted", 0, {58, 59, 0, 1}, 3},
      {"a long pause counts once", 0, {10, 50}, 2},
      {"a pause across the minute counts nothing", 40, {20}, 0},
  };
  win32_double::Reset();
  for (const SampleCase& c : cases) {
    SampleAt(static_cast<WORD>(c.lastBefore));
    int before = elapsedSeconds;
    for (WORD second : c.seconds) SampleAt(second);
    EXPECT_EQ(elapsedSeconds - before, c.expectedCount) << c.name;
    EXPECT_EQ(lastSecond, c.seconds.back()) << c.name;
  }
}

// Before any frame the scene's state is all zero.
TEST(SceneStateTest, StartsAllZero) {
  EXPECT_EQ(sceneWindow, nullptr);
  EXPECT_EQ(sceneKeys, nullptr);
  EXPECT_EQ(textureNames[0], 0u);
  EXPECT_EQ(sceneLoader, nullptr);
  EXPECT_EQ(lastSecond, 0);
  EXPECT_EQ(elapsedSeconds, 0);
  EXPECT_EQ(musicStarted, 0);
}

}  // namespace
