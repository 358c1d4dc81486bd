// The one way a backend reports what arrives from outside: keys, the close
// box, and changes of a window's size or state. The core turns each into the
// message the platform would post or send. Called by a backend only from
// inside PumpInput or WaitForInput.
#ifndef POMREL_PLATFORM_WIN32_CORE_INPUT_H
#define POMREL_PLATFORM_WIN32_CORE_INPUT_H

#include <windows.h>

namespace win32_core {

struct Input {
  enum Kind {
    kKeyDown,       // virtualKey, scanCode; repeat while the key was already down
    kKeyUp,         // virtualKey, scanCode
    kCloseRequest,  // the close box or the window manager's close
    kResized,       // the client area is now width x height
    kMinimized,
    kMaximized,
    kRestored,
  };
  Kind kind;
  HWND window;
  UINT virtualKey = 0;
  UINT scanCode = 0;
  bool repeat = false;
  int width = 0;
  int height = 0;
};

void DeliverInput(const Input& input);

}  // namespace win32_core

#endif
