// The shell against the scripted Win32 double, with a scripted scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display_window.h"
#include "scripted_scene.h"
#include "win32_double.h"

namespace {

// Runs WinMain from start to end on the scripted Win32 double, then reads back what happened: the
// recorded calls, the windows made, the message boxes and the events of the scripted scene.
// WinMain returns only when the run is over, so a test sets up failures and the clock beforehand
// and steers the run from inside, through scriptedScene.onStep or a hook on the platform calls.
// The double and the scripted scene are state shared by the whole process, which is why the
// fixture resets both before each test.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x4000);

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32_double::Reset();
    win32_double::SetCallLimit(20000);
    scriptedScene = ScriptedScene();
    // The lambda asks the double each time it is called, so the count is that of the moment and
    // not of the set-up.
    countPlatformCalls = [] { return win32_double::Calls().size(); };
  }

  // The command line is a local array because WinMain takes a pointer to writable characters,
  // which a string literal cannot give.
  int RunWinMain() {
    char commandLine[] = "";
    return WinMain(kInstance, nullptr, commandLine, SW_SHOWNORMAL);
  }

  // The names of the recorded calls, leaving out the ones every frame repeats.
  static std::vector<std::string> CallsWithout(std::vector<std::string> dropped) {
    std::vector<std::string> names;
    for (const std::string& name : win32_double::CallNames()) {
      if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) names.push_back(name);
    }
    return names;
  }

  static int CountCalls(const std::string& name) {
    std::vector<std::string> names = win32_double::CallNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  static std::vector<const win32_double::Call*> CallsNamed(const std::string& name) {
    std::vector<const win32_double::Call*> calls;
    for (const win32_double::Call& call : win32_double::Calls()) {
      if (call.name == name) calls.push_back(&call);
    }
    return calls;
  }

  static std::vector<win32_double::Box> Boxes() { return win32_double::Boxes(); }
};

TEST_F(ShellTest, SuccessfulStartMakesTheFullScreenWindowInOrderAndTearsItDown) {
  EXPECT_EQ(RunWinMain(), 0);

  // The whole sequence is compared, so an added, missing or moved call fails the test. The display
  // mode changes before the window is created, and the context is released from the thread before
  // it is deleted. PostMessageA comes before SwapBuffers: a scene that ends the run still has its
  // frame shown, and the next PeekMessageA finds the request.
  const std::vector<std::string> expected = {
      "LoadCursorA", "RegisterClassExA", "ChangeDisplaySettingsA", "ShowCursor", "CreateWindowExA",
      "GetDC", "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent",
      "ShowWindow", "GetTickCount",
      // the one frame: the scripted scene ends the run in its first step
      "PeekMessageA", "GetTickCount", "PostMessageA", "SwapBuffers", "PeekMessageA",
      // teardown in the release order
      "wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "ChangeDisplaySettingsA",
      "ShowCursor", "UnregisterClassA"};
  // The window procedure's own calls are left out; they depend on the messages the double sends,
  // not on the order of the shell's steps.
  EXPECT_EQ(CallsWithout({"DefWindowProcA", "GetWindowLongPtrA", "SetWindowLongPtrA"}), expected);
  EXPECT_TRUE(Boxes().empty());

  const WNDCLASSEXA& windowClass = win32_double::LastWindowClass();
  EXPECT_EQ(windowClass.cbSize, sizeof(WNDCLASSEXA));
  EXPECT_EQ(windowClass.style, UINT(CS_HREDRAW | CS_VREDRAW | CS_OWNDC));
  EXPECT_EQ(windowClass.lpfnWndProc, &WindowProc);
  EXPECT_EQ(windowClass.hInstance, kInstance);
  EXPECT_NE(windowClass.hCursor, nullptr);
  EXPECT_EQ(windowClass.hbrBackground, reinterpret_cast<HBRUSH>(12));
  EXPECT_STREQ(windowClass.lpszClassName, "OpenGL");
  EXPECT_EQ(windowClass.hIcon, nullptr);
  EXPECT_EQ(windowClass.hIconSm, nullptr);
  EXPECT_EQ(windowClass.lpszMenuName, nullptr);
  EXPECT_EQ(windowClass.cbClsExtra, 0);
  EXPECT_EQ(windowClass.cbWndExtra, 0);

  const PIXELFORMATDESCRIPTOR& request = win32_double::LastPixelFormatRequest();
  EXPECT_EQ(request.nSize, sizeof(PIXELFORMATDESCRIPTOR));
  EXPECT_EQ(request.nVersion, 1);
  EXPECT_EQ(request.dwFlags, DWORD(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER));
  EXPECT_EQ(request.iPixelType, PFD_TYPE_RGBA);
  EXPECT_EQ(request.cColorBits, 16);
  EXPECT_EQ(request.cDepthBits, 16);
  EXPECT_EQ(request.cAlphaBits, 0);
  EXPECT_EQ(request.cAccumBits, 0);
  EXPECT_EQ(request.cStencilBits, 0);
  EXPECT_EQ(request.cAuxBuffers, 0);
  EXPECT_EQ(request.iLayerType, PFD_MAIN_PLANE);
  EXPECT_EQ(request.dwLayerMask, 0u);

  const DEVMODEA& mode = win32_double::LastDisplayMode();
  EXPECT_EQ(mode.dmSize, 148);
  EXPECT_EQ(mode.dmPelsWidth, 800u);
  EXPECT_EQ(mode.dmPelsHeight, 600u);
  EXPECT_EQ(mode.dmBitsPerPel, 16u);
  EXPECT_EQ(mode.dmFields, 0x1C0000u);
  EXPECT_EQ(mode.dmDisplayFrequency, 0u);

  std::vector<win32_double::WindowSummary> windows = win32_double::Windows();
  ASSERT_EQ(windows.size(), 1u);
  // The popup style has no frame, so the outer size of 800 x 600 is the client area too and needs
  // no adjustment.
  EXPECT_EQ(windows[0].exStyle, DWORD(WS_EX_APPWINDOW | WS_EX_TOPMOST));
  EXPECT_EQ(windows[0].style, DWORD(WS_POPUP));
  EXPECT_EQ(windows[0].x, 0);
  EXPECT_EQ(windows[0].y, 0);
  EXPECT_EQ(windows[0].width, 800);
  EXPECT_EQ(windows[0].height, 600);
  // Windows() goes on listing destroyed windows, so its size is the number of windows made in the
  // run and the alive flag tells which still exist.
  EXPECT_FALSE(windows[0].alive);
  EXPECT_EQ(win32_double::LiveContexts(), 0);
  EXPECT_EQ(win32_double::LiveDeviceContexts(), 0);
  // ShowCursor moves a counter: hiding takes it from 0 to -1 and showing brings it back to 0.
  EXPECT_EQ(win32_double::CursorCounter(), 0);

  // The scene saw the record through which the window procedure finds it.
  EXPECT_TRUE(scriptedScene.userDataIsTheRecord);
  // The record as SceneStart found it: the window is already shown and its context exists before
  // the scene starts.
  const DisplayWindow& record = scriptedScene.recordAtStart;
  EXPECT_EQ(scriptedScene.keys, record.keys);
  EXPECT_STREQ(record.title, "pomrel!");
  EXPECT_EQ(record.width, 800);
  EXPECT_EQ(record.height, 600);
  EXPECT_EQ(record.bitsPerPixel, 16);
  EXPECT_EQ(record.isFullscreen, 1);
  EXPECT_EQ(record.isVisible, 1);
  EXPECT_NE(record.glContext, nullptr);

  std::vector<std::string> order;
  for (const SceneEvent& event : scriptedScene.events) order.push_back(event.name);
  EXPECT_EQ(order,
            (std::vector<std::string>{"SceneStart", "SceneStep", "SceneRender", "SceneStop"}));
}

TEST_F(ShellTest, WindowedStartAdjustsTheRectangleSoTheClientAreaIs800By600) {
  // The first toggle asks for a window; the scripted scene requests it on the first frame.
  scriptedScene.onStep = [](int frame) {
    // The frame number runs on across windows: frame 0 belongs to the full-screen window and frame
    // 1 to its windowed successor. If it began again with each window, this scene would toggle
    // without end.
    if (frame == 0) RequestModeToggle(scriptedScene.window);
    if (frame == 1) TerminateApplication(scriptedScene.window);
  };
  EXPECT_EQ(RunWinMain(), 0);
  std::vector<win32_double::WindowSummary> windows = win32_double::Windows();
  ASSERT_EQ(windows.size(), 2u);
  // The expected size is worked out with the same call the shell uses, so the test holds whatever
  // frame size the double has.
  RECT adjusted = {0, 0, 800, 600};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW);
  EXPECT_EQ(windows[1].style, DWORD(WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(windows[1].exStyle, DWORD(WS_EX_APPWINDOW));
  // The adjusted rectangle starts left of and above zero, so its size is a difference. With a
  // frame of 8 on each side, for example, it would run from -8 to 808 and be 816 wide.
  EXPECT_EQ(windows[1].width, adjusted.right - adjusted.left);
  EXPECT_EQ(windows[1].height, adjusted.bottom - adjusted.top);
  // Shows that the adjustment did add a frame; with a rectangle left at 800 the two comparisons
  // above would hold without proving anything.
  EXPECT_GT(windows[1].width, 800);
  EXPECT_EQ(wantFullscreen, 0);
  // Only the full-screen window changed the display mode and hid the cursor.
  EXPECT_EQ(CountCalls("ChangeDisplaySettingsA"), 2);
  EXPECT_EQ(win32_double::CursorCounter(), 0);
}

// One step of window creation that fails, and the calls that must follow to release what the
// earlier steps made, in release order.
struct CreationFailure {
  const char* failingCall;
  std::vector<std::string> releasedAfterIt;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of the call in failure
// messages instead of the bytes of the struct.
void PrintTo(const CreationFailure& f, std::ostream* os) { *os << f.failingCall; }

class CreationFailureTest : public ShellTest,
                            public ::testing::WithParamInterface<CreationFailure> {};

TEST_P(CreationFailureTest, ReleasesExactlyWhatExistsAndEndsTheProgram) {
  const CreationFailure& failure = GetParam();
  // Must come before WinMain, since the creation steps run inside it.
  win32_double::FailCallAlways(failure.failingCall);
  EXPECT_EQ(RunWinMain(), 0);

  std::vector<std::string> names =
      CallsWithout({"DefWindowProcA", "GetWindowLongPtrA", "SetWindowLongPtrA"});
  auto failed = std::find(names.begin(), names.end(), failure.failingCall);
  // Has to stop the test here: stepping one past the end iterator below would be undefined.
  ASSERT_NE(failed, names.end());
  std::vector<std::string> after(failed + 1, names.end());
  // The box appears only after everything of the window is released, and the class goes last,
  // because it was registered before the first creation step.
  std::vector<std::string> expected = failure.releasedAfterIt;
  expected.push_back("MessageBoxA");
  expected.push_back("UnregisterClassA");
  EXPECT_EQ(after, expected);

  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Error Creating OpenGL Window");
  EXPECT_EQ(Boxes()[0].caption, "Error");
  EXPECT_EQ(Boxes()[0].type, UINT(MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL));
  EXPECT_EQ(scriptedScene.events.size(), 0u) << "neither SceneStart nor SceneStop runs";
  EXPECT_EQ(win32_double::LiveContexts(), 0);
  EXPECT_EQ(win32_double::LiveDeviceContexts(), 0);
  for (const win32_double::WindowSummary& window : win32_double::Windows())
    EXPECT_FALSE(window.alive);
  // The changed display mode and the hidden cursor are left as they are.
  EXPECT_EQ(CountCalls("ChangeDisplaySettingsA"), 1);
  EXPECT_EQ(win32_double::CursorCounter(), -1);
  EXPECT_EQ(isRunning, 0);
}

// Each list is the release of what existed at the failure, newest first. The two pixel format
// calls make nothing that needs releasing, so their rows equal that of wglCreateContext; only a
// failing wglMakeCurrent leaves a context to delete.
INSTANTIATE_TEST_SUITE_P(
    EachStep, CreationFailureTest,
    ::testing::Values(CreationFailure{"CreateWindowExA", {}},
                      CreationFailure{"GetDC", {"DestroyWindow"}},
                      CreationFailure{"ChoosePixelFormat", {"ReleaseDC", "DestroyWindow"}},
                      CreationFailure{"SetPixelFormat", {"ReleaseDC", "DestroyWindow"}},
                      CreationFailure{"wglCreateContext", {"ReleaseDC", "DestroyWindow"}},
                      CreationFailure{"wglMakeCurrent",
                                      {"wglDeleteContext", "ReleaseDC", "DestroyWindow"}}),
    [](const ::testing::TestParamInfo<CreationFailure>& info) {
      // Test names may hold only letters, digits and underscores and must differ within the suite;
      // the names of the calls meet both rules.
      return std::string(info.param.failingCall);
    });

TEST_F(ShellTest, RefusedModeSwitchShowsTheBoxAndMakesAnUnadjustedWindow) {
  // With no display modes on offer, the request for 800 x 600 is refused.
  win32_double::SetDisplayModes({});
  // Neither 0 nor 1, so the check below also fails if no step ever ran.
  int wantFullscreenSeenByScene = -1;
  scriptedScene.onStep = [&](int) {
    wantFullscreenSeenByScene = wantFullscreen;
    TerminateApplication(scriptedScene.window);
  };
  EXPECT_EQ(RunWinMain(), 0);

  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Mode Switch Failed.\nRunning In Windowed Mode.");
  EXPECT_EQ(Boxes()[0].caption, "Error");
  EXPECT_EQ(Boxes()[0].type, UINT(MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL));
  std::vector<win32_double::WindowSummary> windows = win32_double::Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].style, DWORD(WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(windows[0].exStyle, DWORD(WS_EX_APPWINDOW));
  // Here 800 x 600 is the outer size, frame included, unlike in a window reached by a toggle,
  // whose client area has that size.
  EXPECT_EQ(windows[0].width, 800);
  EXPECT_EQ(windows[0].height, 600);
  EXPECT_EQ(CountCalls("AdjustWindowRectEx"), 0);
  EXPECT_EQ(CountCalls("ShowCursor"), 0);
  EXPECT_EQ(scriptedScene.recordAtStart.isFullscreen, 0);
  // The refusal changes the record's isFullscreen but not the wish in wantFullscreen, and the next
  // toggle flips the wish.
  EXPECT_EQ(wantFullscreenSeenByScene, 1);
  // Only the refused request: the windowed teardown restores no mode.
  EXPECT_EQ(CountCalls("ChangeDisplaySettingsA"), 1);
}

TEST_F(ShellTest, AfterARefusedSwitchTheFirstToggleIsWindowedAgainAndTheSecondAsksForFullScreen) {
  win32_double::SetDisplayModes({});
  scriptedScene.onStep = [](int frame) {
    if (frame < 2)
      RequestModeToggle(scriptedScene.window);
    else
      TerminateApplication(scriptedScene.window);
  };
  // wantFullscreen goes 1, 0, 1 over the three windows. The first and the third request are
  // refused, each with a box, and only the second window takes the adjusted windowed path.
  EXPECT_EQ(RunWinMain(), 0);
  EXPECT_EQ(win32_double::Windows().size(), 3u);
  // Full screen is asked for by the first and the third window; the second is windowed.
  EXPECT_EQ(CountCalls("ChangeDisplaySettingsA"), 2);
  EXPECT_EQ(CountCalls("AdjustWindowRectEx"), 1);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(ShellTest, FailedClassRegistrationShowsTwoBoxesAndReturnsMinusOne) {
  win32_double::FailCallAlways("RegisterClassExA");
  // The only failure here that gives a status other than 0; a window that cannot be created ends
  // with 0.
  EXPECT_EQ(RunWinMain(), -1);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, "RegisterClassEx Failed!");
  EXPECT_EQ(Boxes()[1].text, "Error Registering Window Class!");
  for (const win32_double::Box& box : Boxes()) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL));
  }
  EXPECT_EQ(CountCalls("CreateWindowExA"), 0);
  // No class was registered, so there is none to unregister.
  EXPECT_EQ(CountCalls("UnregisterClassA"), 0);
}

TEST_F(ShellTest, FailedSceneStartEndsTheProgramWithoutAFrame) {
  scriptedScene.startResult = FALSE;
  EXPECT_EQ(RunWinMain(), 0);
  std::vector<std::string> order;
  for (const SceneEvent& event : scriptedScene.events) order.push_back(event.name);
  // SceneStop runs even after a SceneStart that failed, so it has to cope with a scene that is
  // only partly set up. When the window itself fails, neither of them runs.
  EXPECT_EQ(order, (std::vector<std::string>{"SceneStart", "SceneStop"}));
  EXPECT_EQ(CountCalls("DestroyWindow"), 1);
  EXPECT_EQ(CountCalls("UnregisterClassA"), 1);
  EXPECT_EQ(CountCalls("SwapBuffers"), 0);
}

TEST_F(ShellTest, MinimisedWindowWaitsAndTheFirstStepAfterItGetsTheWholeTime) {
  win32_double::SetTickCount(1000);
  scriptedScene.onStep = [](int frame) {
    if (frame == 0) {
      win32_double::PostInput(WM_SIZE, SIZE_MINIMIZED, 0);
    } else {
      TerminateApplication(scriptedScene.window);
    }
  };
  int waits = 0;
  // The clock stands at 1000 until the third wait. The first two waits end without a message, so
  // the shell must go back to waiting and not draw a frame; the third moves the clock to 8000 and
  // posts the restoring WM_SIZE, with the height in the high word and the width in the low one.
  win32_double::SetOnCall([&](const win32_double::Call& call) {
    // The counter sits behind the name check, so other calls do not raise it.
    if (call.name == "WaitMessage" && ++waits == 3) {
      win32_double::SetTickCount(1000 + 7000);
      win32_double::PostInput(WM_SIZE, SIZE_RESTORED, (600 << 16) | 800);
    }
  });
  EXPECT_EQ(RunWinMain(), 0);
  // The hook refers to the local variable waits and must not outlive this test.
  win32_double::SetOnCall(nullptr);

  EXPECT_EQ(waits, 3);
  std::vector<DWORD> steps;
  for (const SceneEvent& event : scriptedScene.events) {
    if (event.name == "SceneStep") steps.push_back(event.elapsed);
  }
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0], 0u);
  // 8000 - 1000: the time spent waiting is not left out of the step.
  EXPECT_EQ(steps[1], 7000u);
  EXPECT_EQ(scriptedScene.Count("SceneRender"), 2) << "no frame while minimised";
}

TEST_F(ShellTest, TickDifferenceCrossesTheWrapOfTheTickCount) {
  // 0x100 ticks before the 32-bit count wraps to zero.
  win32_double::SetTickCount(0xFFFFFF00u);
  scriptedScene.onStep = [](int frame) {
    if (frame == 0)
      win32_double::SetTickCount(0x10u);
    else
      TerminateApplication(scriptedScene.window);
  };
  EXPECT_EQ(RunWinMain(), 0);
  std::vector<DWORD> steps;
  for (const SceneEvent& event : scriptedScene.events) {
    if (event.name == "SceneStep") steps.push_back(event.elapsed);
  }
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0], 0u);
  // Unsigned subtraction gives 0x10 - 0xFFFFFF00 = 0x110, that is 0x100 ticks up to the wrap and
  // 0x10 after it.
  EXPECT_EQ(steps[1], 0x110u);
}

TEST_F(ShellTest, TheWindowCreatedForTheSceneHasItsKeyTableCleared) {
  scriptedScene.onStep = [](int frame) {
    if (frame == 0) {
      // Set directly in the table and never released, like a key still held while the window is
      // rebuilt. Left set, it would look to the new window's scene like a fresh press.
      scriptedScene.keys->keyDown[VK_F1] = 1;
      RequestModeToggle(scriptedScene.window);
    } else {
      EXPECT_EQ(scriptedScene.keys->keyDown[VK_F1], 0);
      TerminateApplication(scriptedScene.window);
    }
  };
  EXPECT_EQ(RunWinMain(), 0);
  // The second start proves that frame 1 ran on a new window, and so that the check inside the
  // step was made on its table.
  EXPECT_EQ(scriptedScene.Count("SceneStart"), 2);
}

TEST_F(ShellTest, ViewportOfANewWindowIsReshapedAfterItsContextIsCurrent) {
  EXPECT_EQ(RunWinMain(), 0);
  std::vector<std::string> names = win32_double::CallNames();
  // The first wglMakeCurrent is the one that makes the context current; the later one, in the
  // teardown, releases it.
  auto makeCurrent = std::find(names.begin(), names.end(), "wglMakeCurrent");
  auto show = std::find(names.begin(), names.end(), "ShowWindow");
  ASSERT_NE(makeCurrent, names.end());
  // Showing a window can bring a WM_SIZE, and setting the viewport for it needs a current context.
  // The test checks this order of calls, not the viewport.
  EXPECT_LT(makeCurrent, show);
}

}  // namespace
