// What tests and the scripted backend may read of the core's state, and the
// reset that puts it back to how a process starts. Nothing here changes what
// an operation does.
#ifndef POMREL_PLATFORM_WIN32_CORE_STATE_VIEW_H
#define POMREL_PLATFORM_WIN32_CORE_STATE_VIEW_H

#include <windows.h>

#include <vector>

namespace win32_core {

struct Window;

// A window as CreateWindowExA was asked for it: width and height are the
// outer size it was given.
struct WindowSummary {
  HWND handle;
  DWORD exStyle, style;
  int x, y, width, height;
  bool alive;
};

// Every window made since the last reset, in creation order.
std::vector<WindowSummary> WindowHistory();
// Device contexts got by GetDC and not released.
int DeviceContextsHeld();
// Rendering contexts made and not deleted, and the current one.
int LiveGlContexts();
HGLRC CurrentGlContext();
int CursorCounter();
// A display mode change is in force and not yet restored.
bool DisplayModeChanged();

// Forgets every class, atom, window, queued message, pixel format, context,
// display-mode change and the cursor counter; the backend is told of every
// window that goes.
void ResetCore();

}  // namespace win32_core

#endif
