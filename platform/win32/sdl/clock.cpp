// The clocks: a wrapping millisecond tick count and the UTC wall clock.
#include "sdl_backend.h"

#include <chrono>
#include <ctime>

namespace win32_backend {

DWORD TickCount() {
  // The steady clock doesn't jump when the wall clock is set. The cast below keeps the low 32
  // bits, so 4294967300 ms becomes 4.
  auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
  return static_cast<DWORD>(static_cast<uint64_t>(milliseconds));
}

void UtcTime(SYSTEMTIME* time) {
  auto now = std::chrono::system_clock::now();
  auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Seconds and the millisecond remainder come from one reading, so they belong together: 1500
  // gives second 1 and 500 ms.
  std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm utc = {};
  gmtime_r(&seconds, &utc);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  time->wYear = static_cast<WORD>(utc.tm_year + 1900);
  time->wMonth = static_cast<WORD>(utc.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
  time->wDay = static_cast<WORD>(utc.tm_mday);
  time->wHour = static_cast<WORD>(utc.tm_hour);
  time->wMinute = static_cast<WORD>(utc.tm_min);
  time->wSecond = static_cast<WORD>(utc.tm_sec);
  time->wMilliseconds = static_cast<WORD>(milliseconds % 1000);
}

}  // namespace win32_backend
