/*
 * Resets the core's state part by part, graphics first, display last.
 */
#include "core/state_view.h"

#include "core/core.h"

namespace win32_core {

void ResetCore() {
  ResetGraphics();
  ResetWindows();
  ResetQueue();
  ResetClasses();
  ResetDisplay();
}

}  // namespace win32_core
