// The scripted double: that it records every call with its arguments, fails
// the operations it is told to fail, and scripts the world outside (input,
// display modes, clocks, boxes). The core's rules it shares with the SDL
// backend are the conformance suite's.
#include "win32_double.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "recording_procedure.h"

namespace {

using win32_double::Call;

// A CDS_FULLSCREEN request for that size and depth.
DEVMODEA DisplayMode(int width, int height, int bitsPerPixel) {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  // Only the members flagged here count as requested. A test may reuse the result for another size
  // by changing just the width and height.
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  return mode;
}

// The double and the list of received messages are state shared by the whole process, so both are
// cleared before each test. There is no TearDown: windows and classes a test leaves behind are
// forgotten by the next Reset.
class DoubleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32_double::Reset();
    ReceivedMessages().clear();
  }

  HWND MakeWindow(DWORD style = WS_POPUP, int width = 800, int height = 600,
                  void* param = nullptr) {
    WNDCLASSEXA windowClass = RecordingClass("OpenGL");
    // The result is ignored so that a test can call this several times; the later calls find the
    // class already registered and use it.
    RegisterClassExA(&windowClass);
    return CreateWindowExA(WS_EX_APPWINDOW, "OpenGL", "pomrel!", style, 0, 0, width, height,
                           nullptr, nullptr, nullptr, param);
  }
};

TEST_F(DoubleTest, RecordsEveryCallWithReadableArgumentsInOrder) {
  int record = 0;
  // The address of record goes in as the creation parameter, which gives the last recorded
  // argument a known pointer to compare with.
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 800, 600, &record);
  ASSERT_NE(window, nullptr);
  MessageBoxA(nullptr, "Mode Switch Failed.\nRunning In Windowed Mode.", "Error", MB_ICONWARNING);

  // LoadCursorA comes first because RecordingClass runs before RegisterClassExA and loads the
  // class's cursor.
  std::vector<std::string> expected = {"LoadCursorA", "RegisterClassExA", "CreateWindowExA",
                                       "MessageBoxA"};
  EXPECT_EQ(win32_double::CallNames(), expected);
  const Call& create = win32_double::Calls()[2];
  // Shows each notation once: flags in hexadecimal, strings in quotes, numbers in decimal and null
  // pointers as NULL. For instance 0x40000 is WS_EX_APPWINDOW and 0xcf0000 is WS_OVERLAPPEDWINDOW.
  std::vector<std::string> createArgs = {
      "0x40000", "\"OpenGL\"", "\"pomrel!\"", "0xcf0000",
      "0",       "0",          "800",         "600",
      "NULL",    "NULL",       "NULL",        win32_double::FormatPointer(&record)};
  EXPECT_EQ(create.args, createArgs);
  ASSERT_EQ(win32_double::Calls().size(), 4u);
  // The line break inside the text is recorded as a backslash and an n, so the record of a call
  // stays on one line.
  EXPECT_EQ(win32_double::Calls()[3].args[1],
            "\"Mode Switch Failed.\\nRunning In Windowed Mode.\"");
  EXPECT_EQ(win32_double::Calls()[3].args[3], "0x30");

  EXPECT_STREQ(win32_double::LastWindowClass().lpszClassName, "OpenGL");
  EXPECT_EQ(win32_double::LastWindowClass().style,
            static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_OWNDC));
  ASSERT_EQ(win32_double::Boxes().size(), 1u);
  EXPECT_EQ(win32_double::Boxes()[0].caption, "Error");
  EXPECT_EQ(win32_double::Boxes()[0].type, static_cast<UINT>(MB_ICONWARNING));

  std::vector<win32_double::WindowSummary> windows = win32_double::Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].handle, window);
  EXPECT_EQ(windows[0].style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(windows[0].width, 800);
  EXPECT_TRUE(windows[0].alive);
}

// FailCall counts calls by name, so name must be the exact name of the operation and succeeds must
// call it exactly once. A second call inside would use up the failure or shift the count of
// successes.
struct FailureCase {
  const char* name;
  std::function<bool()> succeeds;  // runs the operation on a window with a pixel format
};

// Gives the operations a window, a device context and a set pixel format, so that each succeeds
// unless a failure is scripted. The test calls SetUp again after a Reset, so it must work more
// than once in one test.
class DoubleFailureTest : public DoubleTest {
 protected:
  void SetUp() override {
    DoubleTest::SetUp();
    window = MakeWindow();
    deviceContext = GetDC(window);
    request = OpenGlRequest(16);
    SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, &request), &request);
  }

  // The lambdas capture this rather than the handles themselves. The list is built once, yet after
  // a second SetUp its entries use the new window and device context.
  std::vector<FailureCase> Cases() {
    return {
        {"RegisterClassExA",
         [] {
           WNDCLASSEXA other = RecordingClass("Other");
           bool made = RegisterClassExA(&other) != 0;
           // Frees the name for the next run; otherwise a run without a scripted failure would be
           // refused because the class exists.
           UnregisterClassA("Other", nullptr);
           return made;
         }},
        {"CreateWindowExA",
         [] {
           HWND made = CreateWindowExA(0, "OpenGL", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       nullptr, nullptr);
           DestroyWindow(made);
           return made != nullptr;
         }},
        {"GetDC", [this] { return GetDC(window) != nullptr; }},
        {"ChoosePixelFormat", [this] { return ChoosePixelFormat(deviceContext, &request) != 0; }},
        {"SetPixelFormat", [this] { return SetPixelFormat(deviceContext, 1, &request) != FALSE; }},
        {"wglCreateContext",
         [this] {
           HGLRC context = wglCreateContext(deviceContext);
           wglDeleteContext(context);
           return context != nullptr;
         }},
        {"wglMakeCurrent",
         [this] {
           HGLRC context = wglCreateContext(deviceContext);
           bool made = wglMakeCurrent(deviceContext, context) != FALSE;
           // Deleting the context also leaves none current, so the next run starts from the same
           // state.
           wglDeleteContext(context);
           return made;
         }},
        {"ChangeDisplaySettingsA",
         [] {
           DEVMODEA mode = {};
           mode.dmSize = sizeof mode;
           // Without DM_BITSPERPEL the request is for a size alone and leaves the depth open.
           mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
           mode.dmPelsWidth = 800;
           mode.dmPelsHeight = 600;
           return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
         }},
        {"PostMessageA", [this] { return PostMessageA(window, WM_USER, 0, 0) != FALSE; }},
        {"SwapBuffers", [this] { return SwapBuffers(deviceContext) != FALSE; }},
    };
  }

  HWND window = nullptr;
  HDC deviceContext = nullptr;
  PIXELFORMATDESCRIPTOR request = {};
};

TEST_F(DoubleFailureTest, FailsAnOperationOnceAfterTheGivenSuccesses) {
  for (const FailureCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Without a count the very next call fails, and the one after it succeeds again.
    win32_double::FailCall(c.name);
    EXPECT_FALSE(c.succeeds());
    EXPECT_TRUE(c.succeeds());

    // With a count of 2 the four runs go success, success, failure, success: the failure waits for
    // two good calls and is then spent.
    win32_double::FailCall(c.name, 2);
    EXPECT_TRUE(c.succeeds());
    EXPECT_TRUE(c.succeeds());
    EXPECT_FALSE(c.succeeds());
    EXPECT_TRUE(c.succeeds());

    // Unlike FailCall this one is not used up, so only Reset ends it.
    win32_double::FailCallAlways(c.name);
    EXPECT_FALSE(c.succeeds());
    EXPECT_FALSE(c.succeeds());
    win32_double::Reset();  // forgets the failure; set the window up again
    // Reset dropped the window, its class and its device context as well, and the next case needs
    // them.
    SetUp();
    EXPECT_TRUE(c.succeeds());
  }
}

TEST_F(DoubleFailureTest, AFailedCallIsRecordedAndChangesNothing) {
  win32_double::FailCall("CreateWindowExA");
  // Removes what the fixture's own window received while it was made, so anything found below
  // would come from the failed creation.
  ReceivedMessages().clear();
  EXPECT_EQ(
      CreateWindowExA(0, "OpenGL", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(win32_double::CallNames().back(), "CreateWindowExA");
  EXPECT_TRUE(ReceivedMessages().empty());
  // The one window is the fixture's; the failed call added no entry.
  EXPECT_EQ(win32_double::Windows().size(), 1u);

  win32_double::FailCall("ChangeDisplaySettingsA");
  DEVMODEA mode = {};
  // A scripted failure answers DISP_CHANGE_FAILED, which tells it apart from the
  // DISP_CHANGE_BADMODE of a mode that is not offered.
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
  EXPECT_FALSE(win32_double::DisplayModeChanged());
}

TEST_F(DoubleTest, AnswersWithTheGivenClockAndTicks) {
  // Nothing is scripted yet: these are the fixed values Reset leaves, so code that reads the time
  // gets the same answers in every run.
  EXPECT_EQ(GetTickCount(), 0u);
  SYSTEMTIME time = {};
  GetSystemTime(&time);
  EXPECT_EQ(time.wYear, 2026);
  EXPECT_EQ(time.wMonth, 1);
  EXPECT_EQ(time.wDay, 1);
  EXPECT_EQ(time.wMinute, 0);
  EXPECT_EQ(time.wSecond, 30);

  // This is 16 ticks below the point where a 32-bit count wraps to 0. The count does not advance
  // by itself, so a test has to script each step of time.
  win32_double::SetTickCount(0xFFFFFFF0u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);  // until changed
  SYSTEMTIME later = time;
  later.wSecond = 59;
  win32_double::SetSystemTime(later);
  GetSystemTime(&time);
  EXPECT_EQ(time.wSecond, 59);
}

TEST_F(DoubleTest, TheHookRunsAfterEachCallAndCanScriptTheNextAnswers) {
  std::vector<std::string> seen;
  win32_double::SetOnCall([&seen](const Call& call) {
    seen.push_back(call.name);
    // Each swap moves the ticks on by 16, so two swaps take them from 0 to 32.
    if (call.name == "SwapBuffers") win32_double::SetTickCount(GetTickCount() + 16);
  });
  // There is no window here and the result does not matter: a call runs the hook even with a null
  // device context.
  SwapBuffers(nullptr);
  SwapBuffers(nullptr);
  // The test's own call does run the hook, so GetTickCount appears as the third name in seen.
  EXPECT_EQ(GetTickCount(), 32u);
  std::vector<std::string> expected = {"SwapBuffers", "SwapBuffers", "GetTickCount"};
  EXPECT_EQ(seen, expected);  // the hook's own GetTickCount calls run no hook

  // What the hook scripts applies to the call that ran it.
  HWND window = MakeWindow();
  // Replaces the first hook, which holds a reference to the local seen and must not outlive it.
  // This one captures nothing, so it can stay set until the next Reset. The failure it scripts
  // hits the same GetDC, so a call's answer is settled only after its hook has run.
  win32_double::SetOnCall([](const Call& call) {
    if (call.name == "GetDC") win32_double::FailCall("GetDC");
  });
  EXPECT_EQ(GetDC(window), nullptr);
}

TEST_F(DoubleTest, InputArrivesAtTheNextPeekForTheNewestWindow) {
  HWND older = MakeWindow();
  HWND newer = CreateWindowExA(0, "OpenGL", "x", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
  ReceivedMessages().clear();
  win32_double::PostInput(WM_KEYDOWN, VK_F1, 0);
  win32_double::PostInput(WM_SIZE, SIZE_MINIMIZED, 0);
  win32_double::PostInput(WM_SYSCOMMAND, SC_CLOSE, 0);
  // PostInput only queues; the window procedure sees nothing until somebody peeks.
  EXPECT_TRUE(ReceivedMessages().empty());

  MSG msg;
  // Peeking for the older window still hands out all the waiting input. The size goes straight to
  // the newer window's procedure, and the key and the system command join the newer window's
  // queue, so nothing is left for the older one.
  EXPECT_FALSE(PeekMessageA(&msg, older, 0, 0, PM_REMOVE));
  ASSERT_EQ(ReceivedMessages().size(), 1u);  // the size was sent while peeking
  EXPECT_EQ(ReceivedMessages()[0].window, newer);
  EXPECT_EQ(ReceivedMessages()[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  ASSERT_TRUE(PeekMessageA(&msg, newer, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_F1));
  ASSERT_TRUE(PeekMessageA(&msg, newer, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_SYSCOMMAND));

  // The close box's default handling: WM_CLOSE, then the window is destroyed.
  ReceivedMessages().clear();
  // msg still holds the WM_SYSCOMMAND from the last peek. Dispatching it gives three messages:
  // that command itself, then WM_CLOSE and WM_DESTROY.
  DispatchMessageA(&msg);
  ASSERT_EQ(ReceivedMessages().size(), 3u);
  EXPECT_EQ(ReceivedMessages()[1].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(ReceivedMessages()[2].message, static_cast<UINT>(WM_DESTROY));
  // A destroyed window keeps its entry in the list and is only marked as no longer alive.
  EXPECT_FALSE(win32_double::Windows().back().alive);

  win32_double::PostInput(WM_KEYDOWN, VK_ESCAPE, 0);  // now for the older window
  EXPECT_TRUE(WaitMessage());
  ASSERT_TRUE(PeekMessageA(&msg, older, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
}

// What the display reports of a 640 x 480 pop-up's size and state reaches it
// as WM_SIZE only where something changed.
struct SizeInputCase {
  const char* name;
  // All are queued before a single peek, in this order.
  std::vector<std::pair<WPARAM, LPARAM>> reported;  // WM_SIZE's kind and client size
  std::vector<WPARAM> sent;                         // the kinds of the WM_SIZE sent
};

TEST_F(DoubleTest, SizeInputIsSentOnlyWhenItChangesSomething) {
  // The window is made at 640 x 480, so same reports no change of size and other does.
  const LPARAM same = MAKELPARAM(640, 480), other = MAKELPARAM(300, 200);
  const SizeInputCase cases[] = {
      {"the same size", {{SIZE_RESTORED, same}}, {}},
      {"another size", {{SIZE_RESTORED, other}}, {SIZE_RESTORED}},
      {"minimised twice", {{SIZE_MINIMIZED, 0}, {SIZE_MINIMIZED, 0}}, {SIZE_MINIMIZED}},
      {"minimised and restored",
       {{SIZE_MINIMIZED, 0}, {SIZE_RESTORED, same}},
       {SIZE_MINIMIZED, SIZE_RESTORED}},
      {"maximised twice", {{SIZE_MAXIMIZED, same}, {SIZE_MAXIMIZED, same}}, {SIZE_MAXIMIZED}},
  };
  for (const SizeInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    win32_double::Reset();
    HWND window = MakeWindow(WS_POPUP, 640, 480);
    // A pop-up is sent its size while it is created, and that WM_SIZE must not be counted.
    ReceivedMessages().clear();
    for (const auto& report : c.reported)
      win32_double::PostInput(WM_SIZE, report.first, report.second);
    MSG msg;
    // One peek is enough, and its result does not matter, because sizes are sent during the peek
    // instead of being queued. With two SIZE_MINIMIZED reports the first changes the state and is
    // sent; the second finds the window minimised already and is dropped.
    PeekMessageA(&msg, window, 0, 0, PM_REMOVE);
    std::vector<WPARAM> sent;
    for (const Received& size : ReceivedOf(WM_SIZE)) sent.push_back(size.wParam);
    EXPECT_EQ(sent, c.sent);
  }
}

// Which windows the backend is told to keep full screen in a changed mode of
// 640 x 480, and that the restore takes them out of it while they live on.
struct FullscreenCase {
  const char* name;
  DWORD exStyle;
  int width, height;
  bool fullscreen;  // while the mode is changed
};

TEST_F(DoubleTest, TheRestoreTakesAKeptFullScreenWindowOutOfFullScreen) {
  // The second case takes away the topmost style and the third the covering size, so together they
  // show that a window needs both to be full screen.
  const FullscreenCase cases[] = {
      {"a topmost popup covering the screen", WS_EX_APPWINDOW | WS_EX_TOPMOST, 640, 480, true},
      {"a popup that is not topmost", WS_EX_APPWINDOW, 640, 480, false},
      {"a smaller topmost popup", WS_EX_APPWINDOW | WS_EX_TOPMOST, 320, 240, false},
  };
  for (const FullscreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    win32_double::Reset();
    // The desktop's own mode is 800 x 600, to which the restore returns. The different width lets
    // the last check tell the restored screen from the changed one.
    win32_double::SetDisplayModes({{800, 600, 16}, {640, 480, 16}});
    DEVMODEA mode = DisplayMode(640, 480, 16);
    // The mode has to change before the window is made, so that 640 x 480 covers the screen.
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    WNDCLASSEXA windowClass = RecordingClass("Full");
    RegisterClassExA(&windowClass);
    HWND window = CreateWindowExA(c.exStyle, "Full", "x", WS_POPUP, 0, 0, c.width, c.height,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC deviceContext = ShowWithOpenGlFormat(window);
    ASSERT_NE(deviceContext, nullptr);
    EXPECT_EQ(win32_double::Windows().back().fullscreen, c.fullscreen);

    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    // The restore must end the full-screen state without destroying the window, so the entry read
    // next is still that of a living one.
    ASSERT_TRUE(win32_double::Windows().back().alive);
    EXPECT_FALSE(win32_double::Windows().back().fullscreen);
    EXPECT_EQ(win32_double::CurrentScreenSize().width, 800);
    ReleaseDC(window, deviceContext);
    DestroyWindow(window);
  }
}

TEST_F(DoubleTest, ModelsDisplayModesContextsDeviceContextsAndTheCursor) {
  win32_double::SetDisplayModes({{640, 480, 16}});
  DEVMODEA mode = DisplayMode(800, 600, 16);
  // Only 640 x 480 is offered, so this size is refused and the mode stays unchanged.
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
  EXPECT_FALSE(win32_double::DisplayModeChanged());
  mode.dmPelsWidth = 640;
  mode.dmPelsHeight = 480;
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(win32_double::DisplayModeChanged());
  EXPECT_EQ(win32_double::LastDisplayMode().dmPelsWidth, 640u);
  EXPECT_EQ(win32_double::LastDisplayFlags(), static_cast<DWORD>(CDS_FULLSCREEN));
  // Leaves only what creating the next window sends: one WM_SIZE with the full 640 x 480.
  ReceivedMessages().clear();
  WNDCLASSEXA windowClass = RecordingClass("Full");
  RegisterClassExA(&windowClass);
  HWND full = CreateWindowExA(WS_EX_TOPMOST, "Full", "x", WS_POPUP, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_EQ(ReceivedOf(WM_SIZE).size(), 1u);
  EXPECT_EQ(ReceivedOf(WM_SIZE)[0].lParam, MAKELPARAM(640, 480));
  DestroyWindow(full);
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_FALSE(win32_double::DisplayModeChanged());
  // The double's own queries are not recorded as calls, so the last entry is still the restore,
  // with its null mode.
  EXPECT_EQ(win32_double::Calls().back().args[0], "NULL");

  HWND window = MakeWindow();
  HDC deviceContext = GetDC(window);
  EXPECT_EQ(win32_double::LiveDeviceContexts(), 1);
  PIXELFORMATDESCRIPTOR request = OpenGlRequest(16);
  // Choosing a format only returns its number. Until SetPixelFormat puts it on the window,
  // creating a context and swapping both fail.
  int format = ChoosePixelFormat(deviceContext, &request);
  EXPECT_EQ(win32_double::LastPixelFormatRequest().cColorBits, 16);
  EXPECT_EQ(wglCreateContext(deviceContext), nullptr);  // no pixel format yet
  EXPECT_FALSE(SwapBuffers(deviceContext));
  ASSERT_TRUE(SetPixelFormat(deviceContext, format, &request));
  // 24 bits give a different format number from 16, so this is an attempt to change the format,
  // not to repeat it.
  PIXELFORMATDESCRIPTOR deeper = OpenGlRequest(24);
  EXPECT_FALSE(SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, &deeper), &deeper))
      << "a window takes its format once";
  HGLRC context = wglCreateContext(deviceContext);
  EXPECT_EQ(win32_double::LiveContexts(), 1);
  // Creating a context does not make it current; that takes wglMakeCurrent, and a null context
  // there releases it again.
  EXPECT_EQ(win32_double::CurrentContext(), nullptr);
  ASSERT_TRUE(wglMakeCurrent(deviceContext, context));
  EXPECT_EQ(win32_double::CurrentContext(), context);
  ASSERT_TRUE(wglMakeCurrent(deviceContext, nullptr));
  EXPECT_EQ(win32_double::CurrentContext(), nullptr);
  EXPECT_TRUE(wglDeleteContext(context));
  // A second delete of the same handle is refused and does not lower the count below 0.
  EXPECT_FALSE(wglDeleteContext(context));
  EXPECT_EQ(win32_double::LiveContexts(), 0);
  // Deleting the current context, or destroying its window, leaves none current.
  context = wglCreateContext(deviceContext);
  ASSERT_TRUE(wglMakeCurrent(deviceContext, context));
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_EQ(win32_double::CurrentContext(), nullptr);
  HWND doomed = MakeWindow();
  HDC doomedContext = GetDC(doomed);
  // The number chosen through the first window's device context is valid for this window too.
  ASSERT_TRUE(SetPixelFormat(doomedContext, format, &request));
  context = wglCreateContext(doomedContext);
  ASSERT_TRUE(wglMakeCurrent(doomedContext, context));
  ASSERT_TRUE(DestroyWindow(doomed));
  EXPECT_EQ(win32_double::CurrentContext(), nullptr);
  // Destroying the window ended only the context's being current. The context itself lived on and
  // still has to be deleted.
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_EQ(ReleaseDC(window, deviceContext), 1);
  // doomedContext was never released by hand, so a count of 0 shows that destroying its window
  // took it along.
  EXPECT_EQ(win32_double::LiveDeviceContexts(), 0);

  // ShowCursor returns the counter after the change. It starts at 0, so one hide gives -1 and one
  // show brings it back to 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(win32_double::CursorCounter(), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);

  RECT rect = {0, 0, 800, 600};
  ASSERT_TRUE(AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW));
  // The frame adds 8 to the width and 27 to the height of the client area.
  EXPECT_EQ(rect.right - rect.left, 808);
  EXPECT_EQ(rect.bottom - rect.top, 627);
  // The call overwrites rect with the result, yet the record keeps the rectangle as it was passed
  // in.
  EXPECT_EQ(win32_double::Calls().back().args[0], "(0,0,800,600)");
}

struct PixelFormatCase {
  const char* name;
  BYTE colourBits;
  DWORD flags;
  bool served;
};

// What the core's pixel-format rule serves (the real platform answers every
// request with its closest format instead; nothing relies on either).
TEST_F(DoubleTest, ChoosePixelFormatServesOnlyOpenGlWindowsOfTrueColour) {
  const DWORD usual = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  const PixelFormatCase cases[] = {
      {"16 bits", 16, usual, true},
      {"24 bits", 24, usual, true},
      {"32 bits", 32, usual, true},
      {"8-bit palette", 8, usual, false},
      {"no OpenGL", 16, PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, false},
  };
  HWND window = MakeWindow(WS_POPUP, 16, 16);
  HDC deviceContext = GetDC(window);
  // All requests can share one device context because choosing a format leaves the window without
  // one.
  for (const PixelFormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    PIXELFORMATDESCRIPTOR request = OpenGlRequest(c.colourBits);
    request.dwFlags = c.flags;
    EXPECT_EQ(ChoosePixelFormat(deviceContext, &request) != 0, c.served);
  }
  PIXELFORMATDESCRIPTOR request = OpenGlRequest(16);
  PIXELFORMATDESCRIPTOR deeper = OpenGlRequest(24);
  EXPECT_NE(ChoosePixelFormat(deviceContext, &request), ChoosePixelFormat(deviceContext, &deeper));
  PIXELFORMATDESCRIPTOR deeperDepth = OpenGlRequest(16);
  // Differs from the first request in the depth buffer alone, which is enough to give another
  // format number.
  deeperDepth.cDepthBits = 24;
  EXPECT_NE(ChoosePixelFormat(deviceContext, &request),
            ChoosePixelFormat(deviceContext, &deeperDepth));
  EXPECT_EQ(ChoosePixelFormat(nullptr, &request), 0);
  // No format has the number 999. The refusal leaves the window without a format, so creating a
  // context still fails below.
  EXPECT_FALSE(SetPixelFormat(deviceContext, 999, &request));
  EXPECT_EQ(wglCreateContext(deviceContext), nullptr);  // no pixel format yet
}

TEST_F(DoubleTest, ResetForgetsEverything) {
  MakeWindow();
  // Window, failure, ticks, cursor and box are separate pieces of state; each is changed here so
  // that the checks after Reset can notice one that survives.
  win32_double::FailCallAlways("GetDC");
  win32_double::SetTickCount(5);
  ShowCursor(FALSE);
  MessageBoxA(nullptr, "t", "c", MB_OK);
  win32_double::Reset();
  // Has to be read straight after Reset, since the platform calls further down are recorded again.
  EXPECT_TRUE(win32_double::Calls().empty());
  EXPECT_TRUE(win32_double::Windows().empty());
  EXPECT_TRUE(win32_double::Boxes().empty());
  EXPECT_EQ(win32_double::CursorCounter(), 0);
  EXPECT_EQ(GetTickCount(), 0u);
  HWND window = MakeWindow();  // the class is gone too, so it registers again
  EXPECT_NE(window, nullptr);
  // Succeeds only because Reset also ended the lasting failure of GetDC.
  EXPECT_NE(GetDC(window), nullptr);
}

// The loop has no end of its own, so the call limit must stop the process with the message matched
// here. EXPECT_DEATH runs the block in a child process, so its Reset and its limit of 100 do not
// reach the other tests.
TEST(DoubleDeathTest, AnEndlessLoopEndsAtTheCallLimit) {
  EXPECT_DEATH(
      {
        win32_double::Reset();
        win32_double::SetCallLimit(100);
        MSG msg;
        for (;;) PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
      },
      "more than 100 calls");
}

}  // namespace
