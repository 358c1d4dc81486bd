/*
 * Waits for window messages by polling: the waits peek, sleep 2 ms and give up after 20 s on the
 * steady clock, so a message that never comes yields false instead of a hang.
 */
#include <chrono>
#include <thread>

#include "conformance.h"

namespace conformance {

void SleepMilliseconds(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void PumpPending(HWND window) {
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool PumpUntil(HWND window, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    PumpPending(window);
    if (!done()) SleepMilliseconds(2);
  }
  // The condition itself decides, so one that comes true at the deadline still counts.
  return done();
}

bool TakePosted(HWND window, UINT first, UINT last, MSG* msg) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (PeekMessageA(msg, window, first, last, PM_REMOVE)) return true;
    SleepMilliseconds(2);
  }
  return false;
}

}  // namespace conformance
