// What a backend supplies to the Win32 core: everything that reaches outside
// the process. The core (this folder) decides by itself everything the
// platform decides: classes and atoms, windows and their styles and frames,
// the message queue with its filter and order, sent and posted messages,
// user data, DefWindowProcA, device contexts, pixel-format numbering, the
// display-mode and cursor rules. A backend puts windows on a screen, makes
// OpenGL contexts, knows the display modes, shows message boxes, reports
// input and tells the time. Exactly one backend is linked into a program:
// platform/win32/sdl (SDL2 on X11) or platform/win32/double (scripted, for
// tests), each with its exports of the operations (core/operations.h).
//
// The core calls these on the thread that owns the windows. A backend
// reports input only through win32_core::DeliverInput (core/input.h), and
// only while the core is inside PumpInput or WaitForInput.
#ifndef POMREL_PLATFORM_WIN32_CORE_BACKEND_H
#define POMREL_PLATFORM_WIN32_CORE_BACKEND_H

#include <windows.h>

#include <vector>

namespace win32_core {
struct Window;
struct PixelFormat;
}  // namespace win32_core

namespace win32_backend {

// The display. OpenDisplay is false when there is no display to put a
// window on; the others are asked only after it succeeded. The desktop's
// mode is the one the display had when it was opened, its depth the bits a
// pixel takes in memory (32 on an X screen of depth 24). DisplaySizes are
// the sizes the screen can take, the desktop's among them. SwitchDisplaySize
// really gives the screen that size (the desktop's size restores it), and is
// false when the display refused.
struct DisplaySize {
  int width;
  int height;
};
bool OpenDisplay();
void DesktopMode(int* width, int* height, int* bitsPerPixel);
std::vector<DisplaySize> DisplaySizes();
bool SwitchDisplaySize(int width, int height);
void SetPointerVisible(bool visible);

// Windows. The core tells the backend of each window it makes and ends.
// A window gets its native window when it is first shown or gets its pixel
// format (X fixes a window's visual when it is made); with a format, one that
// OpenGL can draw into. The native window follows the record's state:
// shown or hidden, minimised, maximised, full screen in the record's mode.
void AttachWindow(win32_core::Window* window);
void ReleaseWindow(win32_core::Window* window);
bool RealiseWindow(win32_core::Window* window, const win32_core::PixelFormat* format);
void UpdateNativeWindow(win32_core::Window* window);

// Input: delivers what has arrived, or waits until something arrives.
void PumpInput();
bool WaitForInput();

// OpenGL contexts of windows with a pixel format. A new context is not current.
bool CreateGlContext(win32_core::Window* window, void** context);
bool MakeGlContextCurrent(win32_core::Window* window, void* context);  // window null: none
void DeleteGlContext(void* context);
bool SwapWindowBuffers(win32_core::Window* window);

// Message boxes and clocks.
int ShowMessageBox(const char* text, const char* caption, UINT type);
DWORD TickCount();
void UtcTime(SYSTEMTIME* time);

}  // namespace win32_backend

#endif
