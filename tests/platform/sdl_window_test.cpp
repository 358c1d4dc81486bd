// The SDL backend on a real X display (Xvfb with Mesa), driven with real X
// input: classes, creation messages, the queue and its filter, keys, the
// close box, and an OpenGL context that clears, swaps and reads back.
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "recording_procedure.h"
#include "x11_input.h"

namespace {

const char kClassName[] = "PlatformTest";

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA windowClass = RecordingClass(kClassName);
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    ReceivedMessages().clear();
  }

  void TearDown() override {
    for (HWND window : windows) DestroyWindow(window);
    MSG ignored;
    while (PeekMessageA(&ignored, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(UnregisterClassA(kClassName, nullptr));
  }

  HWND Create(const char* title, DWORD style, DWORD exStyle, int width, int height,
              void* param = nullptr) {
    HWND window = CreateWindowExA(exStyle, kClassName, title, style, 0, 0, width, height, nullptr,
                                  nullptr, nullptr, param);
    if (window != nullptr) windows.push_back(window);
    return window;
  }

  // A shown OpenGL window with its context current.
  HWND CreateGlWindow(const char* title, HDC* deviceContext, HGLRC* context) {
    HWND window = Create(title, WS_POPUP, WS_EX_APPWINDOW, 64, 48);
    *deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR request = OpenGlRequest(16);
    int format = ChoosePixelFormat(*deviceContext, &request);
    EXPECT_NE(format, 0);
    EXPECT_TRUE(SetPixelFormat(*deviceContext, format, &request));
    *context = wglCreateContext(*deviceContext);
    EXPECT_NE(*context, nullptr);
    EXPECT_TRUE(wglMakeCurrent(*deviceContext, *context));
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
  }

  // Dispatches this window's messages until `done` holds or 20 s have passed:
  // input on a loaded machine can take seconds to arrive.
  bool PumpUntil(HWND window, const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
      MSG msg;
      while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (!done()) usleep(1000);
    }
    return done();
  }

  std::vector<HWND> windows;
};

TEST_F(SdlWindowTest, ClassesAreRegisteredOnceAndUnregisteredWhenUnused) {
  WNDCLASSEXA again = RecordingClass("platformtest");  // names ignore case
  EXPECT_EQ(RegisterClassExA(&again), 0);
  WNDCLASSEXA wrongSize = RecordingClass("Other");
  wrongSize.cbSize = 40;
  EXPECT_EQ(RegisterClassExA(&wrongSize), 0);
  EXPECT_EQ(CreateWindowExA(0, "Unknown", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);

  HWND window = Create("class rules", WS_POPUP, 0, 10, 10);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(UnregisterClassA(kClassName, nullptr));  // a window still uses it
  EXPECT_FALSE(UnregisterClassA("Unknown", nullptr));
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

struct CreationCase {
  const char* name;
  DWORD style;
  bool adjust;
  int clientWidth, clientHeight;
};

class CreationTest : public SdlWindowTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationTest, SendsCreateThenTheClientSizeBeforeReturning) {
  const CreationCase& c = GetParam();
  RECT rect = {0, 0, 800, 600};
  if (c.adjust) {
    ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, FALSE, WS_EX_APPWINDOW));
  }
  int record = 0;
  HWND window = Create(c.name, c.style, WS_EX_APPWINDOW, rect.right - rect.left,
                       rect.bottom - rect.top, &record);
  ASSERT_NE(window, nullptr);
  const auto& received = ReceivedMessages();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(received[0].window, window);
  EXPECT_EQ(received[0].createParam, &record);
  EXPECT_EQ(received[0].createWidth, rect.right - rect.left);
  EXPECT_EQ(received[1].message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(received[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(LOWORD(received[1].lParam), c.clientWidth);
  EXPECT_EQ(HIWORD(received[1].lParam), c.clientHeight);

  ShowWindow(window, SW_SHOWNORMAL);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2].message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(received[2].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(LOWORD(received[2].lParam), c.clientWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CreationTest,
    // On the 800 x 600 test screen an overlapped window is at most 812 x 612
    // outside, so the adjusted one loses the bottom of its client area.
    ::testing::Values(CreationCase{"Popup", WS_POPUP, false, 800, 600},
                      CreationCase{"AdjustedOverlapped", WS_OVERLAPPEDWINDOW, true, 800, 584},
                      CreationCase{"UnadjustedOverlapped", WS_OVERLAPPEDWINDOW, false, 792, 572}),
    [](const ::testing::TestParamInfo<CreationCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(SdlWindowTest, UserDataHoldsAWholePointer) {
  HWND window = Create("user data", WS_POPUP, 0, 10, 10);
  static int record;
  LONG_PTR value = reinterpret_cast<LONG_PTR>(&record);
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, value), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), value);
}

TEST_F(SdlWindowTest, PeekTakesOnlyTheFilteredWindowsMessages) {
  HWND first = Create("first", WS_POPUP, 0, 10, 10);
  HWND second = Create("second", WS_POPUP, 0, 10, 10);
  ASSERT_TRUE(PostMessageA(first, WM_USER + 1, 1, 0));
  ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 2, 2, 0));
  ASSERT_TRUE(PostMessageA(second, WM_USER + 3, 3, 0));
  ASSERT_TRUE(PostMessageA(first, WM_QUIT, 0, 0));

  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, second, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
  ASSERT_TRUE(PeekMessageA(&msg, second, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, second, 0, 0, PM_REMOVE));

  ASSERT_TRUE(PeekMessageA(&msg, first, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(msg.hwnd, first);
  // WM_QUIT posted to a window is a message for that window.
  ASSERT_TRUE(PeekMessageA(&msg, first, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_FALSE(PeekMessageA(&msg, first, 0, 0, PM_REMOVE));  // the thread message stays

  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
}

TEST_F(SdlWindowTest, DestroyingAWindowDiscardsItsQueuedMessages) {
  HWND doomed = Create("doomed", WS_POPUP, 0, 10, 10);
  HWND survivor = Create("survivor", WS_POPUP, 0, 10, 10);
  PostMessageA(doomed, WM_USER, 0, 0);
  PostMessageA(survivor, WM_USER + 1, 0, 0);
  PostMessageA(doomed, WM_QUIT, 0, 0);
  ASSERT_TRUE(DestroyWindow(doomed));
  EXPECT_EQ(ReceivedOf(WM_DESTROY).size(), 1u);
  EXPECT_FALSE(DestroyWindow(doomed));

  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, survivor);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(SdlWindowTest, DispatchCallsTheProcedureAndWaitReturnsForAPostedMessage) {
  HWND window = Create("dispatch", WS_POPUP, 0, 10, 10);
  PostMessageA(window, WM_USER + 7, 42, 43);
  ASSERT_TRUE(WaitMessage());  // already posted: returns without input
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  ReceivedMessages().clear();
  DispatchMessageA(&msg);
  ASSERT_EQ(ReceivedMessages().size(), 1u);
  EXPECT_EQ(ReceivedMessages()[0].message, static_cast<UINT>(WM_USER + 7));
  EXPECT_EQ(ReceivedMessages()[0].wParam, 42u);
  EXPECT_EQ(ReceivedMessages()[0].lParam, 43);
}

TEST_F(SdlWindowTest, WaitMessageBlocksUntilInputArrives) {
  HDC deviceContext;
  HGLRC context;
  HWND window = CreateGlWindow("wait", &deviceContext, &context);
  unsigned long native = x11_input::FindWindow("wait");
  ASSERT_NE(native, 0u);
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  x11_input::BackgroundCommand typing("sleep 0.3; xdotool key --window " + std::to_string(native) +
                                      " x");
  // A WaitMessage that returned at once would use up these rounds long before
  // the key comes; the few other events of a new window may wake it too.
  bool keyArrived = false;
  for (int i = 0; i < 100 && !keyArrived; ++i) {
    ASSERT_TRUE(WaitMessage());
    keyArrived = PeekMessageA(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
  }
  ASSERT_TRUE(keyArrived);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('X'));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
}

TEST_F(SdlWindowTest, DefaultHandlingTurnsSystemCloseIntoCloseIntoDestruction) {
  HWND window = Create("default close", WS_OVERLAPPEDWINDOW, 0, 100, 100);
  ReceivedMessages().clear();
  DefWindowProcA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_EQ(ReceivedMessages().size(), 2u);
  EXPECT_EQ(ReceivedMessages()[0].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(ReceivedMessages()[1].message, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(GetDC(window), nullptr);
}

TEST_F(SdlWindowTest, TheCloseBoxArrivesAsSystemCommandClose) {
  HDC deviceContext;
  HGLRC context;
  HWND window = CreateGlWindow("close box", &deviceContext, &context);
  unsigned long native = x11_input::FindWindow("close box");
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(x11_input::SendCloseRequest(native));
  MSG msg = {};
  bool arrived = false;
  for (int i = 0; i < 20000 && !arrived; ++i) {
    arrived = PeekMessageA(&msg, window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE);
    if (!arrived) usleep(1000);
  }
  ASSERT_TRUE(arrived);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SC_CLOSE));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReceivedMessages().clear();
  DispatchMessageA(&msg);  // the default handling closes and destroys the window
  ASSERT_EQ(ReceivedMessages().size(), 3u);
  EXPECT_EQ(ReceivedMessages()[1].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(ReceivedMessages()[2].message, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(GetDC(window), nullptr);
}

TEST_F(SdlWindowTest, ResizingMinimisingAndRestoringSendTheSize) {
  HDC deviceContext;
  HGLRC context;
  HWND window = CreateGlWindow("resize", &deviceContext, &context);
  unsigned long native = x11_input::FindWindow("resize");
  ASSERT_NE(native, 0u);
  ReceivedMessages().clear();
  ASSERT_TRUE(x11_input::Xdotool("windowsize " + std::to_string(native) + " 300 200"));
  EXPECT_TRUE(PumpUntil(window, [] { return !ReceivedOf(WM_SIZE).empty(); }));
  ASSERT_EQ(ReceivedOf(WM_SIZE).size(), 1u);
  EXPECT_EQ(ReceivedOf(WM_SIZE)[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(ReceivedOf(WM_SIZE)[0].lParam, MAKELPARAM(300, 200));

  ReceivedMessages().clear();
  ShowWindow(window, SW_MINIMIZE);
  ShowWindow(window, SW_RESTORE);
  std::vector<Received> sizes = ReceivedOf(WM_SIZE);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  EXPECT_EQ(sizes[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(sizes[1].lParam, MAKELPARAM(300, 200));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
}

struct KeyCase {
  const char* xdotoolName;
  WPARAM virtualKey;
};

TEST_F(SdlWindowTest, RealKeyPressesArriveAsVirtualKeyCodes) {
  const KeyCase keys[] = {
      {"Escape", VK_ESCAPE},
      {"F1", VK_F1},
      {"F12", VK_F12},
      {"a", 'A'},
      {"z", 'Z'},
      {"0", '0'},
      {"9", '9'},
      {"Left", VK_LEFT},
      {"Up", VK_UP},
      {"Right", VK_RIGHT},
      {"Down", VK_DOWN},
      {"space", VK_SPACE},
      {"Return", VK_RETURN},
      {"shift", VK_SHIFT},
      {"ctrl", VK_CONTROL},
      {"F5", VK_F5},
  };
  HDC deviceContext;
  HGLRC context;
  HWND window = CreateGlWindow("keys", &deviceContext, &context);
  unsigned long native = x11_input::FindWindow("keys");
  ASSERT_NE(native, 0u);
  std::string names;
  for (const KeyCase& key : keys) names += std::string(key.xdotoolName) + " ";
  ReceivedMessages().clear();
  ASSERT_TRUE(x11_input::PressKeys(native, names));
  const size_t expected = 2 * (sizeof keys / sizeof keys[0]);
  auto keyMessages = [] { return ReceivedOf(WM_KEYUP).size() * 2; };
  EXPECT_TRUE(PumpUntil(window, [&] { return keyMessages() >= expected; }));

  // On a loaded machine a key may stay down long enough for the X server to
  // repeat it. A repeat is marked as already down and must be of the key
  // that is down; the presses and releases themselves come in order.
  std::vector<Received> seen;
  for (const Received& entry : ReceivedMessages()) {
    if (entry.message != WM_KEYDOWN && entry.message != WM_KEYUP) continue;
    bool repeat = entry.message == WM_KEYDOWN && (entry.lParam & (1L << 30)) != 0;
    if (repeat) {
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.back().message, static_cast<UINT>(WM_KEYDOWN));
      EXPECT_EQ(entry.wParam, seen.back().wParam) << "a repeat of a key that is not down";
      continue;
    }
    seen.push_back(entry);
  }
  std::string order;
  for (const Received& entry : ReceivedMessages()) {
    if (entry.message != WM_KEYDOWN && entry.message != WM_KEYUP) continue;
    char text[48];
    std::snprintf(text, sizeof text, "%s 0x%02x%s ", entry.message == WM_KEYDOWN ? "down" : "up",
                  static_cast<unsigned>(entry.wParam),
                  (entry.lParam & (1L << 30)) && entry.message == WM_KEYDOWN ? " (repeat)" : "");
    order += text;
  }
  ASSERT_EQ(seen.size(), expected) << order;
  for (size_t i = 0; i < expected; ++i) {
    const KeyCase& key = keys[i / 2];
    SCOPED_TRACE(key.xdotoolName);
    EXPECT_EQ(seen[i].message, static_cast<UINT>(i % 2 == 0 ? WM_KEYDOWN : WM_KEYUP));
    EXPECT_EQ(seen[i].wParam, key.virtualKey);
    EXPECT_EQ(seen[i].window, window);
  }
  EXPECT_TRUE(ReceivedOf(0x0102).empty());  // WM_CHAR: nothing is translated
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
}

TEST_F(SdlWindowTest, AHeldKeyRepeatsKeyDown) {
  HDC deviceContext;
  HGLRC context;
  HWND window = CreateGlWindow("repeat", &deviceContext, &context);
  unsigned long native = x11_input::FindWindow("repeat");
  ASSERT_NE(native, 0u);
  ReceivedMessages().clear();
  std::string id = std::to_string(native);
  ASSERT_TRUE(x11_input::Xdotool("windowfocus --sync " + id + " keydown F1 sleep 2 keyup F1"));
  EXPECT_TRUE(PumpUntil(window, [] { return !ReceivedOf(WM_KEYUP).empty(); }));

  std::vector<Received> downs = ReceivedOf(WM_KEYDOWN);
  ASSERT_GE(downs.size(), 2u) << "no auto-repeat within two seconds";
  EXPECT_EQ(downs[0].lParam & (1L << 30), 0) << "the first press was not down before";
  for (const Received& down : downs) {
    EXPECT_EQ(down.wParam, static_cast<WPARAM>(VK_F1));
  }
  EXPECT_NE(downs.back().lParam & (1L << 30), 0) << "a repeat is marked as already down";
  ASSERT_EQ(ReceivedOf(WM_KEYUP).size(), 1u);
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
}

TEST_F(SdlWindowTest, AnOpenGlContextClearsSwapsAndReadsBack) {
  HDC deviceContext;
  HGLRC context;
  HWND window = CreateGlWindow("gl", &deviceContext, &context);
  ASSERT_NE(window, nullptr);
  unsigned long native = x11_input::FindWindow("gl");
  ASSERT_NE(native, 0u);
  glViewport(0, 0, 64, 48);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // OpenGL 1.1 immediate mode: a red square over the left half.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3ub(255, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(0.0f, -1.0f);
  glVertex2f(0.0f, 1.0f);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
  unsigned char left[4] = {}, right[4] = {};
  glReadPixels(8, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
  glReadPixels(56, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 0);
  EXPECT_EQ(right[0], 0);
  EXPECT_EQ(right[1], 255);
  EXPECT_EQ(right[2], 0);

  // The swap puts the frame on the display; the X server may show it a
  // moment later than the swap returns.
  ASSERT_TRUE(SwapBuffers(deviceContext));
  glFinish();
  unsigned char shownLeft[3] = {}, shownRight[3] = {};
  PumpUntil(window, [&] {
    return x11_input::ReadPixel(native, 8, 24, shownLeft) &&
           x11_input::ReadPixel(native, 56, 24, shownRight) && shownLeft[0] == 255 &&
           shownRight[1] == 255;
  });
  EXPECT_EQ(shownLeft[0], 255);
  EXPECT_EQ(shownLeft[1], 0);
  EXPECT_EQ(shownRight[0], 0);
  EXPECT_EQ(shownRight[1], 255);

  GLint depthBits = 0, redBits = 0, greenBits = 0, blueBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_RED_BITS, &redBits);
  glGetIntegerv(GL_GREEN_BITS, &greenBits);
  glGetIntegerv(GL_BLUE_BITS, &blueBits);
  EXPECT_GE(depthBits, 16);
  EXPECT_EQ(redBits, 5);  // the 16-bit request on the 16-bit display
  EXPECT_EQ(greenBits, 6);
  EXPECT_EQ(blueBits, 5);
  GLint doubleBuffered = 0;
  glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
  EXPECT_EQ(doubleBuffered, GL_TRUE);

  EXPECT_TRUE(wglMakeCurrent(deviceContext, nullptr));
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_FALSE(wglDeleteContext(context));
  EXPECT_FALSE(wglMakeCurrent(deviceContext, context));
  EXPECT_EQ(ReleaseDC(window, deviceContext), 1);
}

TEST_F(SdlWindowTest, ANewContextIsNotCurrentUntilMadeCurrent) {
  HDC firstDc;
  HGLRC first;
  CreateGlWindow("current one", &firstDc, &first);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  HWND second = Create("current two", WS_POPUP, 0, 16, 16);
  HDC secondDc = GetDC(second);
  PIXELFORMATDESCRIPTOR request = OpenGlRequest(16);
  ASSERT_TRUE(SetPixelFormat(secondDc, ChoosePixelFormat(secondDc, &request), &request));
  HGLRC other = wglCreateContext(secondDc);
  ASSERT_NE(other, nullptr);
  GLfloat colour[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);  // still the first context's state
  EXPECT_EQ(colour[2], 1.0f);
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_TRUE(wglDeleteContext(other));
  EXPECT_TRUE(wglDeleteContext(first));
}

struct PixelFormatCase {
  const char* name;
  BYTE colourBits;
  DWORD flags;
  bool served;
};

TEST_F(SdlWindowTest, ChoosePixelFormatFailsForRequestsItCannotServe) {
  const DWORD usual = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  const PixelFormatCase cases[] = {
      {"16 bits", 16, usual, true},
      {"24 bits", 24, usual, true},
      {"32 bits", 32, usual, true},
      {"8-bit palette", 8, usual, false},
      {"no OpenGL", 16, PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, false},
  };
  HWND window = Create("formats", WS_POPUP, 0, 16, 16);
  HDC deviceContext = GetDC(window);
  for (const PixelFormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    PIXELFORMATDESCRIPTOR request = OpenGlRequest(c.colourBits);
    request.dwFlags = c.flags;
    EXPECT_EQ(ChoosePixelFormat(deviceContext, &request) != 0, c.served);
  }
  PIXELFORMATDESCRIPTOR request = OpenGlRequest(16);
  EXPECT_EQ(ChoosePixelFormat(nullptr, &request), 0);
  EXPECT_FALSE(SetPixelFormat(deviceContext, 999, &request));
  EXPECT_EQ(wglCreateContext(deviceContext), nullptr);  // no pixel format yet
}

TEST_F(SdlWindowTest, ThePointerIsHiddenOverOurWindowWhileTheCounterIsNegative) {
  HDC deviceContext;
  HGLRC context;
  HWND window = CreateGlWindow("cursor", &deviceContext, &context);
  unsigned long native = x11_input::FindWindow("cursor");
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(x11_input::Xdotool("mousemove --window " + std::to_string(native) + " 20 20"));
  EXPECT_TRUE(PumpUntil(window, [] { return x11_input::CursorIsVisible(); }));

  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_TRUE(PumpUntil(window, [] { return !x11_input::CursorIsVisible(); }));
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_FALSE(x11_input::CursorIsVisible());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(PumpUntil(window, [] { return x11_input::CursorIsVisible(); }));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
}

TEST(SdlClockTest, SystemTimeIsTheUtcClockAndTicksAdvance) {
  DWORD before = GetTickCount();
  std::time_t now = std::time(nullptr);
  SYSTEMTIME time = {};
  GetSystemTime(&time);
  std::tm utc = {};
  gmtime_r(&now, &utc);
  EXPECT_EQ(time.wYear, utc.tm_year + 1900);
  EXPECT_EQ(time.wMonth, utc.tm_mon + 1);
  EXPECT_EQ(time.wDayOfWeek, utc.tm_wday);
  int clockSeconds = time.wHour * 3600 + time.wMinute * 60 + time.wSecond;
  int librarySeconds = utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec;
  EXPECT_LE(std::abs(clockSeconds - librarySeconds) % 86399, 1);
  EXPECT_LT(time.wMilliseconds, 1000);
  usleep(20000);
  // An unsigned difference, as across a wrap.
  EXPECT_GE(static_cast<DWORD>(GetTickCount() - before), 20u);
}

}  // namespace
