// The handler runs inside Xlib, possibly on a helper's thread, so it only
// reads fixed slots and never calls Xlib itself.
#include "x11_errors.h"

#include <atomic>

namespace win32_sdl {
namespace {

const int kConnections = 4;
const int kGoneWindows = 16;
std::atomic<Display*> ignoredConnections[kConnections];
// A ring: the seventeenth window recorded takes the slot of the first, so the sixteen latest are
// remembered.
std::atomic<XID> goneWindows[kGoneWindows];
std::atomic<int> nextGoneWindow{0};
XErrorHandler previousHandler = nullptr;
bool installed = false;

bool IsIgnored(Display* display, const XErrorEvent* error) {
  for (const auto& connection : ignoredConnections) {
    if (connection.load() == display) return true;
  }
  for (const auto& window : goneWindows) {
    // Empty slots hold 0, so without the test for zero an error that names no resource would match
    // one.
    if (error->resourceid != 0 && window.load() == error->resourceid) return true;
  }
  return false;
}

int HandleError(Display* display, XErrorEvent* error) {
  if (IsIgnored(display, error)) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void InstallErrorHandler() {
  XErrorHandler current = XSetErrorHandler(HandleError);
  // On a repeated call the current handler may already be HandleError; storing it as
  // previousHandler would make it call itself without end.
  if (current != HandleError) previousHandler = current;
  installed = true;
}

void IgnoreErrorsOn(Display* display) {
  if (!installed) InstallErrorHandler();
  for (auto& connection : ignoredConnections) {
    Display* empty = nullptr;
    // Claims an empty slot in one atomic step, so two threads cannot take the same one.
    if (connection.compare_exchange_strong(empty, display)) return;
  }
}

void StopIgnoringErrorsOn(Display* display) {
  for (auto& connection : ignoredConnections) {
    // Set anew for each slot, since a failed exchange overwrites expected with the slot's value.
    Display* expected = display;
    connection.compare_exchange_strong(expected, nullptr);
  }
}

void IgnoreErrorsAbout(XID window) {
  goneWindows[nextGoneWindow.fetch_add(1) % kGoneWindows].store(window);
}

}  // namespace win32_sdl
