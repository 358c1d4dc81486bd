// The shell with a scripted scene on what the platform's rules alone decide:
// written against windows.h and the conformance suite's input driver, so that
// it runs on every backend (the double, and the SDL backend with real X
// input on an 800 x 600 display at 16 bits and on a desktop of 1920 x 1080
// with real modes). The cases that need a failure
// scripted, or the exact calls made, are in shell_test.cpp on the double.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conformance.h"
#include "display_window.h"
#include "scripted_scene.h"

namespace {

class ShellPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { scriptedScene = ScriptedScene(); }

  static int RunWinMain() {
    char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
  }

  static std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const SceneEvent& event : scriptedScene.events) names.push_back(event.name);
    return names;
  }
};

TEST_F(ShellPlatformTest, AFullScreenStartRunsTheSceneOnItsWindowUntilItEndsTheRun) {
  EXPECT_EQ(RunWinMain(), 0);
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"SceneStart", "SceneStep", "SceneRender", "SceneStop"}));
  EXPECT_TRUE(scriptedScene.userDataIsTheRecord);
  const DisplayWindow& record = scriptedScene.recordAtStart;
  EXPECT_EQ(record.isFullscreen, 1) << "the display took the 800 x 600 mode at 16 bits";
  EXPECT_EQ(record.isVisible, 1);
  EXPECT_NE(record.window, nullptr);
  EXPECT_NE(record.deviceContext, nullptr);
  EXPECT_NE(record.glContext, nullptr);
  EXPECT_EQ(isRunning, 0);
}

TEST_F(ShellPlatformTest, EachToggleRebuildsTheWindowInTheOtherMode) {
  scriptedScene.onStep = [](int frame) {
    if (frame < 2) {
      RequestModeToggle(scriptedScene.window);
    } else {
      TerminateApplication(scriptedScene.window);
    }
  };
  EXPECT_EQ(RunWinMain(), 0);
  ASSERT_EQ(scriptedScene.startRecords.size(), 3u);
  EXPECT_EQ(scriptedScene.startRecords[0].isFullscreen, 1);
  EXPECT_EQ(scriptedScene.startRecords[1].isFullscreen, 0);
  EXPECT_EQ(scriptedScene.startRecords[2].isFullscreen, 1);
  EXPECT_EQ(scriptedScene.Count("SceneStop"), 3);
  EXPECT_EQ(scriptedScene.Count("SceneStep"), 3)
      << "one frame per window: the toggle's WM_QUIT comes first";
}

TEST_F(ShellPlatformTest, APressedKeyReachesTheKeyTable) {
  bool pressed = false;
  scriptedScene.onStep = [&pressed](int frame) {
    if (frame == 0) pressed = conformance::PressKeyDown("pomrel!", VK_ESCAPE);
    if (scriptedScene.keys->keyDown[VK_ESCAPE] == 1) {
      conformance::ReleaseKey("pomrel!", VK_ESCAPE);
      TerminateApplication(scriptedScene.window);
    }
    if (!pressed) TerminateApplication(scriptedScene.window);
  };
  EXPECT_EQ(RunWinMain(), 0);
  EXPECT_TRUE(pressed);
  EXPECT_GE(scriptedScene.Count("SceneStep"), 2) << "the key came in a later frame";
}

TEST_F(ShellPlatformTest, TheCloseBoxEndsTheRun) {
  bool requested = false;
  scriptedScene.onStep = [&requested](int frame) {
    if (frame == 0) requested = conformance::RequestClose("pomrel!");
    if (!requested) TerminateApplication(scriptedScene.window);
  };
  EXPECT_EQ(RunWinMain(), 0);
  EXPECT_TRUE(requested);
  EXPECT_EQ(scriptedScene.Count("SceneStart"), 1);
  EXPECT_EQ(scriptedScene.Count("SceneStop"), 1);
  EXPECT_EQ(isRunning, 0);
}

}  // namespace
