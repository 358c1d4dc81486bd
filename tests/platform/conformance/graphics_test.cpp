// Pixel formats, rendering contexts and the buffer swap, as the shell makes
// them: the presentation's 16-bit request, a context made current, swapped,
// detached and deleted.
#include <GL/gl.h>

#include "window_fixture.h"

namespace {

using conformance::WindowTest;

// A case starts with a 64 x 48 popup, its device context and a request, but no pixel format yet.
// Each case chooses and sets that itself, because a context can only be created on a device
// context that has one.
class GraphicsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = Make("graphics", WS_POPUP, 64, 48);
    ASSERT_NE(window, nullptr);
    deviceContext = GetDC(window);
    request = OpenGlRequest(16);
  }
  void TearDown() override {
    // A case that stops at a failed ASSERT can leave its context current, so it is detached here
    // before the device context is released.
    wglMakeCurrent(deviceContext, nullptr);
    ReleaseDC(window, deviceContext);
    WindowTest::TearDown();
  }

  HWND window = nullptr;
  HDC deviceContext = nullptr;
  PIXELFORMATDESCRIPTOR request = {};
};

TEST_F(GraphicsTest, TheRequestGetsOneFormatThatTheWindowTakesOnce) {
  int format = ChoosePixelFormat(deviceContext, &request);
  ASSERT_NE(format, 0);
  // Choosing changes nothing on the window, so the same request must give the same number again.
  EXPECT_EQ(ChoosePixelFormat(deviceContext, &request), format);
  EXPECT_TRUE(SetPixelFormat(deviceContext, format, &request));
  // A window's pixel format cannot be changed once set, but setting the same one again succeeds.
  EXPECT_TRUE(SetPixelFormat(deviceContext, format, &request));
}

TEST_F(GraphicsTest, AContextIsMadeCurrentSwappedDetachedAndDeleted) {
  int format = ChoosePixelFormat(deviceContext, &request);
  ASSERT_TRUE(SetPixelFormat(deviceContext, format, &request));
  HGLRC context = wglCreateContext(deviceContext);
  ASSERT_NE(context, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  EXPECT_TRUE(wglMakeCurrent(deviceContext, context));
  EXPECT_TRUE(SwapBuffers(deviceContext));
  EXPECT_TRUE(wglMakeCurrent(deviceContext, nullptr));
  EXPECT_TRUE(wglDeleteContext(context));
  // The handle is dead after the first delete, so deleting it again and making it current must
  // both fail.
  EXPECT_FALSE(wglDeleteContext(context));
  EXPECT_FALSE(wglMakeCurrent(deviceContext, context));
}

TEST_F(GraphicsTest, ANewContextDrawsOnlyOnceCurrent) {
  if (conformance::CurrentPlatform() == conformance::Platform::kDouble) {
    GTEST_SKIP() << "the double's contexts are handles with no OpenGL behind them";
  }
  int format = ChoosePixelFormat(deviceContext, &request);
  ASSERT_TRUE(SetPixelFormat(deviceContext, format, &request));
  ShowWindow(window, SW_SHOWNORMAL);
  HGLRC context = wglCreateContext(deviceContext);
  ASSERT_NE(context, nullptr);
  // glGetString answers null when the thread has no current context, which makes it the probe here
  // and again after the detach.
  EXPECT_EQ(glGetString(GL_VERSION), nullptr) << "a new context is not current";
  ASSERT_TRUE(wglMakeCurrent(deviceContext, context));
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  // More than 16 bits is fine, as a driver may give a deeper buffer than was asked for.
  EXPECT_GE(depthBits, 16);
  GLboolean doubleBuffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  EXPECT_EQ(doubleBuffered, GL_TRUE) << "also the 16-bit request on a screen of another depth";
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The array starts at zero, so the green value of 255 can only come from the clear, while a red
  // of 0 alone would prove nothing. The pixel is read before SwapBuffers, which leaves the back
  // buffer's contents undefined.
  unsigned char pixel[4] = {};
  glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_TRUE(SwapBuffers(deviceContext));
  EXPECT_TRUE(wglMakeCurrent(deviceContext, nullptr));
  EXPECT_EQ(glGetString(GL_VERSION), nullptr);
  EXPECT_TRUE(wglDeleteContext(context));
}

}  // namespace
