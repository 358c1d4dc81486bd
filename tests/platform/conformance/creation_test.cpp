// Creation: the frame AdjustWindowRectEx adds, the size a window is made,
// and the messages creation sends before CreateWindowExA returns.
#include "window_fixture.h"

namespace {

using conformance::WindowTest;

// Pins down the sizes and messages that come with making a window. FrameTest checks the frame
// arithmetic alone; CreationTest makes real windows and compares the client size carried by
// WM_SIZE, whose timing depends on the style. The last test replaces the recording procedure with
// one that rejects WM_CREATE and checks that nothing remains.
struct FrameCase {
  const char* name;
  DWORD style;
  BOOL menu;
  RECT adjusted;  // of (0, 0, 800, 600)
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, AdjustWindowRectExAddsTheStylesFrame) {
  const FrameCase& c = GetParam();
  RECT rect = {0, 0, 800, 600};
  ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, c.menu, WS_EX_APPWINDOW));
  EXPECT_EQ(rect.left, c.adjusted.left);
  EXPECT_EQ(rect.top, c.adjusted.top);
  EXPECT_EQ(rect.right, c.adjusted.right);
  EXPECT_EQ(rect.bottom, c.adjusted.bottom);
}

// An overlapped frame takes 4 on the sides and bottom, and 4 + 19 for the caption makes 23 on top;
// a menu adds another 19, giving 42. A caption without the sizing frame takes 3 + 19 = 22 on top,
// and a plain pop-up takes nothing.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameTest,
    ::testing::Values(
        FrameCase{"Overlapped", WS_OVERLAPPEDWINDOW, FALSE, {-4, -23, 804, 604}},
        FrameCase{"OverlappedWithMenu", WS_OVERLAPPEDWINDOW, TRUE, {-4, -42, 804, 604}},
        FrameCase{"Popup", WS_POPUP, FALSE, {0, 0, 800, 600}},
        FrameCase{"ResizablePopup", WS_POPUP | WS_THICKFRAME, FALSE, {-3, -3, 803, 603}},
        FrameCase{"Caption", WS_CAPTION, FALSE, {-3, -22, 803, 603}},
        FrameCase{"ThinBorder", WS_POPUP | WS_BORDER, FALSE, {-1, -1, 801, 601}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

struct CreationCase {
  const char* name;
  DWORD style;
  int width, height;
  bool sizedAtCreation;  // WM_SIZE comes before CreateWindowExA returns
  int clientWidth, clientHeight;
};

class CreationTest : public WindowTest, public ::testing::WithParamInterface<CreationCase> {
 protected:
  // Gives the position of the first such message from any window, or the list's length when there
  // is none, so a missing message sorts after those present.
  static size_t IndexOf(UINT message) {
    const std::vector<Received>& received = ReceivedMessages();
    for (size_t i = 0; i < received.size(); ++i) {
      if (received[i].message == message) return i;
    }
    return received.size();
  }
};

// On the 800 x 600 display an overlapped or resizable window is made no
// larger than 812 x 612; a plain pop-up as large as asked.
TEST_P(CreationTest, SendsCreateAndTheClientSizeAsTheStyleHasIt) {
  const CreationCase& c = GetParam();
  int param = 0;
  // Only the address of param matters: WM_CREATE must hand back the very pointer given at
  // creation.
  HWND window = Make(c.name, c.style, c.width, c.height, WS_EX_APPWINDOW, &param);
  ASSERT_NE(window, nullptr);
  std::vector<Received> creates = Of(window, WM_CREATE);
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].createParam, &param);
  std::vector<Received> sizes = Of(window, WM_SIZE);
  if (c.sizedAtCreation) {
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // The width is in the low word and the height in the high word.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(c.clientWidth, c.clientHeight));
    EXPECT_LT(IndexOf(WM_CREATE), IndexOf(WM_SIZE));
    // These windows already know their size; what follows is for styles that learn it when shown.
    return;
  }
  EXPECT_TRUE(sizes.empty()) << "an overlapped window learns its size when it is first shown";
  // The first showing must bring exactly one WM_SIZE, since none had arrived before it.
  ShowWindow(window, SW_SHOWNORMAL);
  sizes = Of(window, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(c.clientWidth, c.clientHeight));
}

// Client sizes are the outer size, after any limit, less the frame. Overlapped 800 x 600 loses 8
// and 27, leaving 792 x 573. A height of 623 is first cut to 612, leaving 585. The resizable
// pop-up of 900 x 700 is cut to 812 x 612 and loses 6 each way, leaving 806 x 606. WS_VISIBLE
// shows the window during creation, so its WM_SIZE comes early.
INSTANTIATE_TEST_SUITE_P(
    Styles, CreationTest,
    ::testing::Values(
        CreationCase{"Popup", WS_POPUP, 800, 600, true, 800, 600},
        CreationCase{"LargePopup", WS_POPUP, 900, 700, true, 900, 700},
        CreationCase{"Overlapped", WS_OVERLAPPEDWINDOW, 800, 600, false, 792, 573},
        CreationCase{"AdjustedOverlapped", WS_OVERLAPPEDWINDOW, 808, 623, false, 800, 585},
        CreationCase{"VisibleOverlapped", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, true, 292,
                     173},
        CreationCase{"ResizablePopup", WS_POPUP | WS_THICKFRAME, 900, 700, true, 806, 606}),
    [](const ::testing::TestParamInfo<CreationCase>& info) {
      return std::string(info.param.name);
    });

LRESULT CALLBACK RefusingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning -1 from WM_CREATE makes the platform destroy the window and CreateWindowExA return
  // null.
  if (message == WM_CREATE) return -1;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(CreationRefusedTest, AProcedureThatRefusesCreateLeavesNoWindow) {
  WNDCLASSEXA windowClass = RecordingClass("ConformanceRefusing");
  // Must be set before registration, because windows take their procedure from the registered
  // class.
  windowClass.lpfnWndProc = RefusingProcedure;
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  EXPECT_EQ(CreateWindowExA(0, "ConformanceRefusing", "refused", WS_POPUP, 0, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_TRUE(UnregisterClassA("ConformanceRefusing", nullptr));  // no window was left behind
}

}  // namespace
