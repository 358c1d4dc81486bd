// MessageBoxA on the SDL backend: modal and dismissed by a key on an X display
// without a window manager; written to standard error without a display; and
// the log-file and hook seams that tests of the whole program use.
#include <windows.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "captured_output.h"
#include "recording_procedure.h"
#include "testing/message_box_hook.h"
#include "window_search.h"
#include "x11_input.h"

namespace {

std::string TempPath(const char* name) {
  return "/tmp/pomrel-msgbox-" + std::to_string(getpid()) + "-" + name;
}

// What a user does while the box blocks: waits up to 20 s for the box with
// this caption to be on screen with the keyboard focus, touches the marker
// file when one is given, and presses the key wherever the focus is.
std::string PressKeyOnBox(const std::string& caption, const char* key,
                          const std::string& marker = "") {
  std::string script = "box=$(" + WindowSearchCommand(caption) +
                       "); for i in $(seq 200); do"
                       " [ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$box\" ] && break;"
                       " sleep 0.1; done;";
  if (!marker.empty()) script += " touch " + marker + ";";
  return script + " xdotool key " + key;
}

TEST(MessageBoxTest, BlocksUntilAKeyDismissesIt) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  for (const char* key : {"Return", "Escape"}) {
    SCOPED_TRACE(key);
    std::string marker = TempPath("pressed");
    std::remove(marker.c_str());
    x11_input::BackgroundCommand user(PressKeyOnBox("Box Caption", key, marker));
    int result = MessageBoxA(nullptr, "Could not open file: x.bmp", "Box Caption", MB_OK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(access(marker.c_str(), F_OK), 0) << "returned before the key was pressed";
    std::remove(marker.c_str());
  }
}

TEST(MessageBoxTest, TheKeyboardGoesBackToTheWindowThatHadIt) {
  WNDCLASSEXA windowClass = RecordingClass("BoxOwner");
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "BoxOwner", "box owner", WS_POPUP, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  HDC deviceContext = GetDC(window);
  PIXELFORMATDESCRIPTOR request = OpenGlRequest(16);
  ASSERT_TRUE(SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, &request), &request));
  ShowWindow(window, SW_SHOWNORMAL);
  // Small and away from the pointer, so that only the focus can bring it keys.
  ASSERT_NE(x11_input::FindWindow("box owner"), 0u);

  {
    x11_input::BackgroundCommand user(PressKeyOnBox("Over The Window", "Escape"));
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Over The Window", MB_OK), IDOK);
  }

  ReceivedMessages().clear();
  ASSERT_TRUE(x11_input::Xdotool("key a"));  // wherever the focus is now
  MSG msg = {};
  bool arrived = false;
  for (int i = 0; i < 20000 && !arrived; ++i) {
    arrived = PeekMessageA(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
    if (!arrived) usleep(1000);
  }
  ASSERT_TRUE(arrived);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
  DestroyWindow(window);
  UnregisterClassA("BoxOwner", nullptr);
}

TEST(MessageBoxTest, WithoutADisplayGoesToStandardErrorAtOnce) {
  std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  int result = 0;
  std::string written =
      StderrOf([&] { result = MessageBoxA(nullptr, "Can't init bass :/", "Bass error!", MB_OK); });
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(written, "Bass error!: Can't init bass :/\n");
}

std::vector<std::string> hooked;
int RecordAndAnswerNo(const char* text, const char* caption, unsigned int type) {
  hooked.push_back(std::string(caption) + "|" + std::to_string(type) + "|" + text);
  return 7;
}

// The test build's hook takes every box in place of the display.
TEST(MessageBoxTest, TheHookReplacesTheDisplay) {
  hooked.clear();
  SetMessageBoxHook(RecordAndAnswerNo);
  EXPECT_EQ(MessageBoxA(nullptr, "Mode Switch Failed.\nRunning In Windowed Mode.", "Error",
                        MB_ICONWARNING),
            7);
  EXPECT_EQ(MessageBoxA(nullptr, "Uh? Wtf?", "Hm.", MB_OK), 7);
  SetMessageBoxHook(nullptr);
  EXPECT_EQ(hooked,
            (std::vector<std::string>{"Error|48|Mode Switch Failed.\nRunning In Windowed Mode.",
                                      "Hm.|0|Uh? Wtf?"}));
}

}  // namespace
