// A message box blocks until it is dismissed, and answers IDOK.
#include <gtest/gtest.h>

#include "conformance.h"

namespace {

TEST(MessageBoxTest, ABoxDismissedWithReturnAnswersOk) {
  int answer = 0;
  {
    conformance::BoxUser user("Conformance Box");
    answer = MessageBoxA(nullptr, "Could not open file: x.bmp", "Conformance Box", MB_OK);
  }
  EXPECT_EQ(answer, IDOK);
}

}  // namespace
