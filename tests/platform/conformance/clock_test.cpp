// The clocks: a millisecond tick count that advances, and the UTC wall clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "conformance.h"

namespace {

// Compares the platform's two clocks with a measured sleep and with the C library's UTC time. Both
// tests skip on the double, whose clocks do not move by themselves.
TEST(ClockTest, TheTickCountCountsMilliseconds) {
  if (conformance::CurrentPlatform() == conformance::Platform::kDouble) {
    GTEST_SKIP() << "the double's tick count is what the test sets";
  }
  DWORD before = GetTickCount();
  conformance::SleepMilliseconds(50);
  DWORD elapsed = GetTickCount() - before;  // unsigned, as across a wrap
  // Ten milliseconds of slack allow for a coarse tick. There is no upper limit, since a busy
  // machine may sleep longer.
  EXPECT_GE(elapsed, 40u);
}

TEST(ClockTest, SystemTimeIsTheUtcWallClock) {
  if (conformance::CurrentPlatform() == conformance::Platform::kDouble) {
    GTEST_SKIP() << "the double's clock is what the test sets";
  }
  std::time_t now = std::time(nullptr);
  SYSTEMTIME time = {};
  GetSystemTime(&time);
  std::tm* utc = std::gmtime(&now);
  ASSERT_NE(utc, nullptr);
  // tm_year counts from 1900 and tm_mon from 0, while SYSTEMTIME holds the plain year and month.
  EXPECT_EQ(time.wYear, utc->tm_year + 1900);
  EXPECT_EQ(time.wMonth, utc->tm_mon + 1);
  EXPECT_EQ(time.wDay, utc->tm_mday);
  EXPECT_EQ(time.wDayOfWeek, utc->tm_wday);
  int clockSeconds = time.wHour * 3600 + time.wMinute * 60 + time.wSecond;
  int librarySeconds = utc->tm_hour * 3600 + utc->tm_min * 60 + utc->tm_sec;
  // Allows one second between the two readings. The remainder turns 23:59:59 against 00:00:00, a
  // difference of 86399, into 0.
  EXPECT_LE(std::abs(clockSeconds - librarySeconds) % 86399, 1);
  EXPECT_LT(time.wSecond, 60);
  EXPECT_LT(time.wMilliseconds, 1000);
}

}  // namespace
