// Window classes: what registers, their atoms, and when a class may go.
#include <gtest/gtest.h>

#include <functional>

#include "conformance.h"
#include "recording_procedure.h"

namespace {

// Exercises RegisterClassExA and UnregisterClassA: which records are accepted, how names and atoms
// relate, and how a living window holds its class. The parameterized suite alters a RecordingClass
// record in one respect and checks whether it registers; the plain tests follow a name through
// several calls. Registered classes outlast a test body, so the tests unregister what they
// registered under names of their own.
struct RegistrationCase {
  const char* name;
  std::function<void(WNDCLASSEXA*)> change;
  bool registers;
};

class RegistrationTest : public ::testing::TestWithParam<RegistrationCase> {};

TEST_P(RegistrationTest, RegistersOnlyAWholeRecord) {
  const RegistrationCase& c = GetParam();
  WNDCLASSEXA windowClass = RecordingClass("ConformanceRegistration");
  c.change(&windowClass);
  ATOM atom = RegisterClassExA(&windowClass);
  EXPECT_EQ(atom != 0, c.registers);
  // Frees the name for the next row, which registers it again; a class left behind would make that
  // row fail.
  if (atom != 0) {
    EXPECT_TRUE(UnregisterClassA("ConformanceRegistration", nullptr));
  }
}

// The record's size field must match exactly: 40 is neither the 80 bytes of a 64-bit WNDCLASSEXA
// nor the 48 of a 32-bit one.
INSTANTIATE_TEST_SUITE_P(Records, RegistrationTest,
                         ::testing::Values(RegistrationCase{"Whole", [](WNDCLASSEXA*) {}, true},
                                           RegistrationCase{"SizeOfAnotherRecord",
                                                            [](WNDCLASSEXA* c) { c->cbSize = 40; },
                                                            false},
                                           RegistrationCase{"NoIconsMenuOrExtraBytes",
                                                            [](WNDCLASSEXA* c) {
                                                              // Icons, menu name and extra bytes are optional, so
                                                              // clearing them together must not stop the
                                                              // registration.
                                                              c->hIcon = nullptr;
                                                              c->hIconSm = nullptr;
                                                              c->lpszMenuName = nullptr;
                                                              c->cbClsExtra = c->cbWndExtra = 0;
                                                            },
                                                            true}),
                         [](const ::testing::TestParamInfo<RegistrationCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ClassTest, ANameRegistersOnceWhateverItsCase) {
  WNDCLASSEXA windowClass = RecordingClass("ConformanceOnce");
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  // Differs from the registered name in case alone, and so counts as a duplicate.
  WNDCLASSEXA again = RecordingClass("conformanceonce");
  EXPECT_EQ(RegisterClassExA(&again), 0);
  EXPECT_EQ(RegisterClassExA(&windowClass), 0);
  // A third spelling removes the class, which shows that lookup ignores case here too.
  EXPECT_TRUE(UnregisterClassA("CONFORMANCEONCE", nullptr));
}

TEST(ClassTest, ANameKeepsItsAtomAndAnotherNameGetsAnother) {
  WNDCLASSEXA first = RecordingClass("ConformanceAtomOne");
  WNDCLASSEXA second = RecordingClass("ConformanceAtomTwo");
  ATOM one = RegisterClassExA(&first);
  ATOM two = RegisterClassExA(&second);
  ASSERT_NE(one, 0);
  ASSERT_NE(two, 0);
  EXPECT_NE(one, two);
  ASSERT_TRUE(UnregisterClassA("ConformanceAtomOne", nullptr));
  // The name gets its old atom back although its class was gone in between, while the other class
  // stayed registered.
  EXPECT_EQ(RegisterClassExA(&first), one);
  EXPECT_TRUE(UnregisterClassA("ConformanceAtomOne", nullptr));
  EXPECT_TRUE(UnregisterClassA("ConformanceAtomTwo", nullptr));
}

TEST(ClassTest, AClassGoesOnlyWhenItHasNoWindows) {
  WNDCLASSEXA windowClass = RecordingClass("ConformanceInUse");
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "ConformanceInUse", "in use", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // Refused while the window lives. The same call succeeds at the end, once DestroyWindow has run,
  // so the refusal left the class intact.
  EXPECT_FALSE(UnregisterClassA("ConformanceInUse", nullptr));
  // An unknown name fails quietly, both here and when a window is asked for below.
  EXPECT_FALSE(UnregisterClassA("ConformanceNeverRegistered", nullptr));
  EXPECT_EQ(CreateWindowExA(0, "ConformanceNeverRegistered", "x", WS_POPUP, 0, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_TRUE(UnregisterClassA("ConformanceInUse", nullptr));
}

TEST(ClassTest, TheStockArrowIsOneCursor) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_NE(arrow, nullptr);
  // Loading the arrow again yields the same shared handle, not a new cursor.
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
}

}  // namespace
