// What the SDL backend puts on a real X display (Xvfb with Mesa), beyond the
// Win32 rules the conformance suite checks: a frame that reaches the display
// in the window's 5-6-5 visual, the pointer hidden over the window, and a
// resize on the display arriving as the window's new size.
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "recording_procedure.h"
#include "window_fixture.h"
#include "x11_input.h"

namespace {

using conformance::PumpUntil;

class SdlWindowTest : public conformance::WindowTest {
 protected:
  // A shown OpenGL window with its context current.
  HWND CreateGlWindow(const char* title, HDC* deviceContext, HGLRC* context) {
    HWND window = Make(title, WS_POPUP, 64, 48);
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
};

TEST_F(SdlWindowTest, AWindowResizedOnTheDisplayIsSentItsNewSize) {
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

}  // namespace
