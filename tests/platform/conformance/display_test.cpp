// Display modes on an 800 x 600 display at 16 bits: what a change accepts,
// the window made full screen in it, and the restore. The cursor counter.
#include <cstring>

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

struct ModeCase {
  const char* name;
  DWORD width, height, bits, flags;
  LONG result;
};

class DisplayModeTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  void TearDown() override { ChangeDisplaySettingsA(nullptr, 0); }
};

TEST_P(DisplayModeTest, AChangeIsAcceptedOnlyForAModeTheDisplayHas) {
  const ModeCase& c = GetParam();
  DEVMODEA mode = Mode(c.width, c.height, c.bits);
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, c.flags), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayModeTest,
    ::testing::Values(ModeCase{"Its800By600At16Bits", 800, 600, 16, CDS_FULLSCREEN,
                               DISP_CHANGE_SUCCESSFUL},
                      ModeCase{"TestedOnly", 800, 600, 16, CDS_TEST, DISP_CHANGE_SUCCESSFUL},
                      ModeCase{"ASizeItLacks", 1000, 700, 16, CDS_FULLSCREEN, DISP_CHANGE_BADMODE},
                      ModeCase{"ASizeItLacksTested", 1000, 700, 16, CDS_TEST, DISP_CHANGE_BADMODE},
                      ModeCase{"ADepthItLacks", 800, 600, 32, CDS_FULLSCREEN, DISP_CHANGE_BADMODE}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ATopmostPopupOfTheChangedModeCoversTheDisplayUntilTheRestore) {
  DEVMODEA mode = Mode(800, 600, 16);
  ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  HWND window = Make("full screen", WS_POPUP, 800, 600, WS_EX_APPWINDOW | WS_EX_TOPMOST);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  std::vector<Received> sizes = Of(window, WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(800, 600));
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
