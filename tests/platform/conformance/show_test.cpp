// ShowWindow: what it returns, and which WM_SIZE each step of showing,
// hiding, minimising and restoring sends.
#include "window_fixture.h"

namespace {

using conformance::WindowTest;

struct Step {
  int command;
  // The return value tells whether the window was visible before the call, not whether the call
  // worked. A minimised window still counts as visible, so SW_RESTORE after SW_MINIMIZE expects
  // TRUE.
  BOOL wasVisible;
  int sizes;    // WM_SIZE messages the step sends
  // Compared only when sizes is not 0; in the other steps the 0 is a filler.
  WPARAM kind;  // and the kind of the last one
};

struct ShowCase {
  const char* name;
  DWORD style;
  std::vector<Step> steps;
};

class ShowTest : public WindowTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowTest, EachStepSendsTheSizeOnlyWhenItChanges) {
  const ShowCase& c = GetParam();
  HWND window = Make(c.name, c.style, 640, 480);
  ASSERT_NE(window, nullptr);
  // The steps share one window, so what each step expects depends on those before it, and
  // reordering them changes the answers.
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ", command " + std::to_string(step.command));
    // Drops what creation and the earlier steps sent, so the count below is this step's alone.
    ReceivedMessages().clear();
    EXPECT_EQ(ShowWindow(window, step.command) != FALSE, step.wasVisible != FALSE);
    std::vector<Received> sizes = Of(window, WM_SIZE);
    // Stops the case on a wrong count, since back() below must not run on an empty vector.
    ASSERT_EQ(static_cast<int>(sizes.size()), step.sizes);
    if (step.sizes == 0) continue;
    EXPECT_EQ(sizes.back().wParam, step.kind);
    // A minimised window has no client area, so width and height, packed in lParam, are both 0.
    if (step.kind == SIZE_MINIMIZED) {
      EXPECT_EQ(sizes.back().lParam, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, ShowTest,
                         ::testing::Values(
                             // A pop-up learnt its size at creation.
                             ShowCase{"Popup",
                                      WS_POPUP,
                                      {{SW_SHOWNORMAL, FALSE, 0, 0},
                                       {SW_SHOWNORMAL, TRUE, 0, 0},
                                       {SW_MINIMIZE, TRUE, 1, SIZE_MINIMIZED},
                                       {SW_RESTORE, TRUE, 1, SIZE_RESTORED},
                                       {SW_HIDE, TRUE, 0, 0}}},
                             // An overlapped window learns it when first shown.
                             ShowCase{"Overlapped",
                                      WS_OVERLAPPEDWINDOW,
                                      {{SW_SHOWNORMAL, FALSE, 1, SIZE_RESTORED},
                                       {SW_SHOWNORMAL, TRUE, 0, 0},
                                       {SW_HIDE, TRUE, 0, 0},
                                       {SW_SHOWNORMAL, FALSE, 0, 0},
                                       {SW_MINIMIZE, TRUE, 1, SIZE_MINIMIZED},
                                       {SW_RESTORE, TRUE, 1, SIZE_RESTORED}}}),
                         [](const ::testing::TestParamInfo<ShowCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
