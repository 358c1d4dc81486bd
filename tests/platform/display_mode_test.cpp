// The full-screen mode switch on real X displays. The same binary runs on a
// display that offers 800 x 600 (the ModeOffered cases), on one that does
// not (the ModeMissing cases), and on a desktop of 1920 x 1080 with openbox
// (the ManagedRestore case).
#include <windows.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "recording_procedure.h"
#include "x11_input.h"

namespace {

LONG SwitchTo(int width, int height, int bits) {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bits);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

// The geometry xdotool reports for the window: "WIDTHxHEIGHT".
std::string Geometry(unsigned long window) {
  std::string command = "xdotool getwindowgeometry " + std::to_string(window) + " 2>/dev/null";
  std::FILE* output = popen(command.c_str(), "r");
  std::string size;
  char line[128];
  while (output != nullptr && std::fgets(line, sizeof line, output) != nullptr) {
    int width = 0, height = 0;
    if (std::sscanf(line, " Geometry: %dx%d", &width, &height) == 2) {
      size = std::to_string(width) + "x" + std::to_string(height);
    }
  }
  if (output != nullptr) pclose(output);
  return size;
}

// The window's _NET_WM_STATE as xprop prints it.
std::string WmState(unsigned long window) {
  std::string command = "xprop -id " + std::to_string(window) + " _NET_WM_STATE 2>/dev/null";
  std::FILE* output = popen(command.c_str(), "r");
  std::string state;
  char line[256];
  while (output != nullptr && std::fgets(line, sizeof line, output) != nullptr) state += line;
  if (output != nullptr) pclose(output);
  return state;
}

bool IsFullScreen(const std::string& wmState) {
  return wmState.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

class DisplayModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA windowClass = RecordingClass("ModeTest");
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
  }
  void TearDown() override {
    if (window != nullptr) DestroyWindow(window);
    UnregisterClassA("ModeTest", nullptr);
  }

  // A shown popup with an OpenGL pixel format, as the shell makes it.
  void CreatePopup(const char* title, DWORD exStyle, int width, int height) {
    window = CreateWindowExA(exStyle, "ModeTest", title, WS_POPUP, 0, 0, width, height, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(ShowWithOpenGlFormat(window), nullptr);
  }

  // Waits up to 20 s until the window has that geometry, dispatching its messages.
  std::string SettledGeometry(const char* title, const std::string& wanted) {
    unsigned long native = x11_input::FindWindow(title);
    std::string geometry;
    for (int i = 0; i < 1000 && (geometry = Geometry(native)) != wanted; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      usleep(20000);
    }
    return geometry;
  }

  // Waits up to 20 s until the window manager has the window full screen or
  // not, dispatching its messages; the state as it is then.
  std::string SettledState(unsigned long native, bool fullscreen) {
    std::string state;
    for (int i = 0; i < 1000 && IsFullScreen(state = WmState(native)) != fullscreen; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      usleep(20000);
    }
    return state;
  }

  HWND window = nullptr;
};

TEST_F(DisplayModeTest, ModeOfferedSwitchesAndATopmostPopupOfItsSizeIsFullScreen) {
  EXPECT_EQ(SwitchTo(800, 600, 32), DISP_CHANGE_BADMODE);  // the display has 16 bits only
  ASSERT_EQ(SwitchTo(800, 600, 16), DISP_CHANGE_SUCCESSFUL);
  CreatePopup("full screen", WS_EX_APPWINDOW | WS_EX_TOPMOST, 800, 600);
  EXPECT_EQ(SettledGeometry("full screen", "800x600"), "800x600");
  std::vector<Received> sizes = ReceivedOf(WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(800, 600));
  ChangeDisplaySettingsA(nullptr, 0);
}

TEST_F(DisplayModeTest, ModeOfferedIsNotTakenByASmallerPopup) {
  ASSERT_EQ(SwitchTo(800, 600, 16), DISP_CHANGE_SUCCESSFUL);
  CreatePopup("smaller", WS_EX_APPWINDOW | WS_EX_TOPMOST, 400, 300);
  EXPECT_EQ(SettledGeometry("smaller", "400x300"), "400x300");
  ChangeDisplaySettingsA(nullptr, 0);
}

TEST_F(DisplayModeTest, ModeOfferedRestoredLeavesTheNextPopupItsOwnSize) {
  ASSERT_EQ(SwitchTo(800, 600, 16), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  CreatePopup("restored", WS_EX_APPWINDOW | WS_EX_TOPMOST, 400, 300);
  EXPECT_EQ(SettledGeometry("restored", "400x300"), "400x300");
}

// A window kept after the restore is no longer full screen: the window
// manager would otherwise keep it above everything on the desktop's screen.
TEST_F(DisplayModeTest, ManagedRestoreTakesAKeptWindowOutOfFullScreen) {
  ASSERT_EQ(SwitchTo(800, 600, 16), DISP_CHANGE_SUCCESSFUL);
  CreatePopup("kept", WS_EX_APPWINDOW | WS_EX_TOPMOST, 800, 600);
  unsigned long native = x11_input::FindWindow("kept");
  ASSERT_NE(native, 0u);
  EXPECT_TRUE(IsFullScreen(SettledState(native, true)));
  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  int width = 0, height = 0;
  ASSERT_TRUE(x11_input::ScreenSize(&width, &height));
  EXPECT_EQ(width, 1920);
  EXPECT_FALSE(IsFullScreen(SettledState(native, false)));
}

// A display of 640 x 480 at depth 24 lacks the size at every depth. Its own
// size is offered at the depths listed for a desktop of 32-bit pixels: 32,
// 16 and 8, and not 24.
TEST_F(DisplayModeTest, ModeMissingIsRefused) {
  EXPECT_EQ(SwitchTo(800, 600, 16), DISP_CHANGE_BADMODE);
  EXPECT_EQ(SwitchTo(800, 600, 32), DISP_CHANGE_BADMODE);
  EXPECT_EQ(SwitchTo(640, 480, 24), DISP_CHANGE_BADMODE);
  EXPECT_EQ(SwitchTo(640, 480, 16), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(SwitchTo(640, 480, 32), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

}  // namespace
