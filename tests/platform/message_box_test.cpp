// MessageBoxA on the SDL backend: modal and dismissed by a key on an X display
// without a window manager; written to standard error without a display; and
// the log-file and hook seams that tests of the whole program use.
#include <windows.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/message_box_hook.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string TempPath(const char* name) {
  return "/tmp/pomrel-msgbox-" + std::to_string(getpid()) + "-" + name;
}

TEST(MessageBoxTest, BlocksUntilAKeyDismissesIt) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  for (const char* key : {"Return", "Escape"}) {
    SCOPED_TRACE(key);
    std::string marker = TempPath("pressed");
    std::remove(marker.c_str());
    // Like a user: wait for the box to be on screen, then press the key
    // wherever the keyboard focus is.
    std::string script = "(xdotool search --sync --onlyvisible --name '^Box Caption$' >/dev/null;"
                         " sleep 0.2; touch " + marker + "; xdotool key " + key + ") &";
    ASSERT_EQ(std::system(script.c_str()), 0);
    int result = MessageBoxA(nullptr, "Could not open file: x.bmp", "Box Caption", MB_OK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(access(marker.c_str(), F_OK), 0) << "returned before the key was pressed";
    std::remove(marker.c_str());
  }
}

TEST(MessageBoxTest, WithoutADisplayGoesToStandardErrorAtOnce) {
  std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  ::testing::internal::CaptureStderr();
  int result = MessageBoxA(nullptr, "Can't init bass :/", "Bass error!", MB_OK);
  std::string written = ::testing::internal::GetCapturedStderr();
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(written, "Bass error!: Can't init bass :/\n");
}

int AnswerNo(const char*, const char*, unsigned int) { return 7; }

TEST(MessageBoxTest, LogsEveryBoxAndTheHookReplacesTheDisplay) {
  std::string log = TempPath("log");
  std::remove(log.c_str());
  setenv("POMREL_MESSAGEBOX_LOG", log.c_str(), 1);
  SetMessageBoxHook(AnswerNo);
  EXPECT_EQ(MessageBoxA(nullptr, "Mode Switch Failed.\nRunning In Windowed Mode.", "Error",
                        MB_ICONWARNING),
            7);
  EXPECT_EQ(MessageBoxA(nullptr, "Uh? Wtf?", "Hm.", MB_OK), 7);
  SetMessageBoxHook(nullptr);
  unsetenv("POMREL_MESSAGEBOX_LOG");
  EXPECT_EQ(ReadFile(log),
            "Error\t48\tMode Switch Failed.\\nRunning In Windowed Mode.\n"
            "Hm.\t0\tUh? Wtf?\n");
  std::remove(log.c_str());
}

}  // namespace
