// Display modes: what a change accepts on the desktops the suite runs on (an
// 800 x 600 display at 16 bits, and a desktop of 1920 x 1080 at depth 24
// with real modes), the list, the size that is real and the depth that is
// only reported, the window made full screen in a changed mode, and the
// restore. The cursor counter.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

using conformance::WindowTest;

DEVMODEA Mode(DWORD width, DWORD height, DWORD bits) {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = 148;  // the record without its panning fields, as the shell passes it
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = bits;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return mode;
}

DEVMODEA Settings(DWORD which) {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, which, &mode));
  return mode;
}

std::string Text(const DEVMODEA& mode) {
  return std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight) + "x" +
         std::to_string(mode.dmBitsPerPel);
}

std::string DesktopText() { return Text(Settings(ENUM_REGISTRY_SETTINGS)); }

std::string ScreenText() {
  int width = 0, height = 0;
  if (!conformance::ScreenSize(&width, &height)) return "unknown";
  return std::to_string(width) + "x" + std::to_string(height);
}

struct ModeCase {
  const char* name;
  const char* desktop;  // the desktop the case is for, as the platform reports it
  DWORD width, height, bits, flags;
  LONG result;
};

class DisplayModeTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  void TearDown() override { ChangeDisplaySettingsA(nullptr, 0); }
};

// Each size the display offers is listed at 8 and 16 bits and at the
// desktop's own depth family: 24 beside a 16-bit desktop, 32 beside one of
// 32-bit pixels. A change accepts exactly what is listed.
TEST_P(DisplayModeTest, AChangeIsAcceptedOnlyForAListedMode) {
  const ModeCase& c = GetParam();
  if (DesktopText() != c.desktop) GTEST_SKIP() << "for a desktop of " << c.desktop;
  DEVMODEA mode = Mode(c.width, c.height, c.bits);
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, c.flags), c.result);
}

const char kSmall[] = "800x600x16";      // Xvfb, as most of the suite runs
const char kDesktop[] = "1920x1080x32";  // Xorg with real modes, depth 24

INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayModeTest,
    ::testing::Values(
        ModeCase{"Small800By600At16Bits", kSmall, 800, 600, 16, CDS_FULLSCREEN,
                 DISP_CHANGE_SUCCESSFUL},
        ModeCase{"SmallTestedOnly", kSmall, 800, 600, 16, CDS_TEST, DISP_CHANGE_SUCCESSFUL},
        ModeCase{"SmallAt24Bits", kSmall, 800, 600, 24, CDS_FULLSCREEN, DISP_CHANGE_SUCCESSFUL},
        ModeCase{"SmallAt8Bits", kSmall, 800, 600, 8, CDS_FULLSCREEN, DISP_CHANGE_SUCCESSFUL},
        ModeCase{"SmallAtAnyDepth", kSmall, 800, 600, 0, CDS_FULLSCREEN, DISP_CHANGE_SUCCESSFUL},
        ModeCase{"SmallAt32Bits", kSmall, 800, 600, 32, CDS_FULLSCREEN, DISP_CHANGE_BADMODE},
        ModeCase{"SmallAt15Bits", kSmall, 800, 600, 15, CDS_FULLSCREEN, DISP_CHANGE_BADMODE},
        ModeCase{"SmallASizeItLacks", kSmall, 1000, 700, 16, CDS_FULLSCREEN, DISP_CHANGE_BADMODE},
        ModeCase{"SmallASizeItLacksTested", kSmall, 1000, 700, 16, CDS_TEST, DISP_CHANGE_BADMODE},
        ModeCase{"Desktop800By600At16Bits", kDesktop, 800, 600, 16, CDS_FULLSCREEN,
                 DISP_CHANGE_SUCCESSFUL},
        ModeCase{"Desktop800By600At32Bits", kDesktop, 800, 600, 32, CDS_FULLSCREEN,
                 DISP_CHANGE_SUCCESSFUL},
        ModeCase{"Desktop800By600At8Bits", kDesktop, 800, 600, 8, CDS_FULLSCREEN,
                 DISP_CHANGE_SUCCESSFUL},
        ModeCase{"Desktop800By600TestedOnly", kDesktop, 800, 600, 16, CDS_TEST,
                 DISP_CHANGE_SUCCESSFUL},
        ModeCase{"Desktop800By600At24Bits", kDesktop, 800, 600, 24, CDS_FULLSCREEN,
                 DISP_CHANGE_BADMODE},
        ModeCase{"Desktop800By600At15Bits", kDesktop, 800, 600, 15, CDS_FULLSCREEN,
                 DISP_CHANGE_BADMODE},
        ModeCase{"Desktop640By480At16Bits", kDesktop, 640, 480, 16, CDS_FULLSCREEN,
                 DISP_CHANGE_SUCCESSFUL},
        ModeCase{"DesktopItsOwnMode", kDesktop, 1920, 1080, 32, CDS_FULLSCREEN,
                 DISP_CHANGE_SUCCESSFUL},
        ModeCase{"DesktopASizeItLacks", kDesktop, 1000, 700, 16, CDS_FULLSCREEN,
                 DISP_CHANGE_BADMODE}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

class DisplayTest : public WindowTest {
 protected:
  void TearDown() override {
    ChangeDisplaySettingsA(nullptr, 0);
    WindowTest::TearDown();
  }
};

TEST_F(DisplayTest, TheListHoldsTheDesktopAnd800By600AtEveryListedDepthAndEnds) {
  DEVMODEA desktop = Settings(ENUM_REGISTRY_SETTINGS);
  std::vector<std::string> listed;
  DEVMODEA mode;
  for (DWORD i = 0; i < 10000; ++i) {
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, i, &mode)) break;
    listed.push_back(Text(mode));
    DEVMODEA request = Mode(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
    EXPECT_EQ(ChangeDisplaySettingsA(&request, CDS_TEST), DISP_CHANGE_SUCCESSFUL) << Text(mode);
  }
  ASSERT_LT(listed.size(), 10000u) << "the list ends";
  DWORD ownFamily = desktop.dmBitsPerPel == 32 ? 32 : 24;
  for (DWORD bits : {ownFamily, DWORD(16), DWORD(8)}) {
    for (const std::string& wanted :
         {Text(Mode(800, 600, bits)),
          Text(Mode(desktop.dmPelsWidth, desktop.dmPelsHeight, bits))}) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), wanted), listed.end()) << wanted;
    }
  }
}

TEST_F(DisplayTest, TheSizeIsRealAndTheDepthReportedAsAskedUntilTheRestore) {
  DEVMODEA desktop = Settings(ENUM_REGISTRY_SETTINGS);
  std::string desktopSize =
      std::to_string(desktop.dmPelsWidth) + "x" + std::to_string(desktop.dmPelsHeight);
  EXPECT_EQ(ScreenText(), desktopSize);
  EXPECT_EQ(Text(Settings(ENUM_CURRENT_SETTINGS)), Text(desktop));

  DEVMODEA mode = Mode(800, 600, 16);
  ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(ScreenText(), "800x600");
  EXPECT_EQ(Text(Settings(ENUM_CURRENT_SETTINGS)), "800x600x16");
  EXPECT_EQ(Text(Settings(ENUM_REGISTRY_SETTINGS)), Text(desktop));

  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(ScreenText(), desktopSize);
  EXPECT_EQ(Text(Settings(ENUM_CURRENT_SETTINGS)), Text(desktop));
}

// CDS_TEST only asks whether the mode would be taken: 800 x 600 at 8 bits is
// listed on every desktop the suite runs on, and is none of theirs.
TEST_F(DisplayTest, ATestedChangeLeavesTheModeAsItWas) {
  DEVMODEA desktop = Settings(ENUM_REGISTRY_SETTINGS);
  DEVMODEA mode = Mode(800, 600, 8);
  ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(Text(Settings(ENUM_CURRENT_SETTINGS)), Text(desktop));
  EXPECT_EQ(ScreenText(),
            std::to_string(desktop.dmPelsWidth) + "x" + std::to_string(desktop.dmPelsHeight));
}

TEST_F(DisplayTest, ATopmostPopupOfTheChangedModeCoversTheScreenUntilTheRestore) {
  DEVMODEA mode = Mode(800, 600, 16);
  ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  HWND window = Make("full screen", WS_POPUP, 800, 600, WS_EX_APPWINDOW | WS_EX_TOPMOST);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  std::vector<Received> sizes = Of(window, WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(800, 600));
  EXPECT_EQ(ScreenText(), "800x600");
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(DestroyWindow(window));
}

struct CursorStep {
  BOOL show;
  int counter;
};

TEST(CursorTest, ShowCursorCountsAndReturnsTheNewCount) {
  const CursorStep steps[] = {{FALSE, -1}, {FALSE, -2}, {TRUE, -1},
                              {TRUE, 0},   {TRUE, 1},   {FALSE, 0}};
  for (const CursorStep& step : steps) EXPECT_EQ(ShowCursor(step.show), step.counter);
}

}  // namespace
