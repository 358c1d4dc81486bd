// A window class whose procedure records every message, and the windows a
// case makes with it, all gone again after the case.
#ifndef POMREL_TESTS_PLATFORM_CONFORMANCE_WINDOW_FIXTURE_H
#define POMREL_TESTS_PLATFORM_CONFORMANCE_WINDOW_FIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "conformance.h"
#include "recording_procedure.h"

namespace conformance {

class WindowTest : public ::testing::Test {
 protected:
  static constexpr const char* kClass = "ConformanceWindow";

  void SetUp() override {
    WNDCLASSEXA windowClass = RecordingClass(kClass);
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    ReceivedMessages().clear();
  }

  void TearDown() override {
    for (HWND window : made_) DestroyWindow(window);
    MSG ignored;
    while (PeekMessageA(&ignored, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(UnregisterClassA(kClass, nullptr));
  }

  HWND Make(const char* title, DWORD style, int width, int height, DWORD exStyle = WS_EX_APPWINDOW,
            void* param = nullptr) {
    HWND window = CreateWindowExA(exStyle, kClass, title, style, 0, 0, width, height, nullptr,
                                  nullptr, nullptr, param);
    if (window != nullptr) made_.push_back(window);
    return window;
  }

  // The messages of this kind the window's procedure received, in order.
  static std::vector<Received> Of(HWND window, UINT message) {
    std::vector<Received> matching;
    for (const Received& entry : ReceivedMessages()) {
      if (entry.window == window && entry.message == message) matching.push_back(entry);
    }
    return matching;
  }

 private:
  std::vector<HWND> made_;
};

}  // namespace conformance

#endif
