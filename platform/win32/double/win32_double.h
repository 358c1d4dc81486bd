// A scripted backend of the Win32 core, linked into tests in place of the SDL
// backend. The core's own rules (classes, windows, the queue, contexts, the
// display mode and the cursor counter) are the same as with every backend;
// this one scripts the world outside instead of reaching it: no display, the
// display modes it is given, OpenGL contexts that are handles only, input as
// the test posts it, the clocks it is set to, and message boxes that are
// recorded and answered at once. It records every call with readable
// arguments in order, and fails any operation it is told to fail.
#ifndef POMREL_PLATFORM_WIN32_DOUBLE_H
#define POMREL_PLATFORM_WIN32_DOUBLE_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace win32_double {

// args are printed readably: flags and styles as hex ("0x80000000"), texts
// quoted with line breaks as \n, handles and pointers as hex or "NULL".
struct Call {
  std::string name;
  std::vector<std::string> args;
};

// Forgets calls, failures, classes, windows, the queue, contexts, boxes and the
// hook; tick count 0; clock 2026-01-01 00:00:30.000 UTC; modes {800x600x16};
// cursor counter 0; call limit 1000000.
void Reset();

const std::vector<Call>& Calls();  // every Win32 call in order, MessageBoxA included
std::vector<std::string> CallNames();

// A failing operation records its call, does nothing and returns its failure
// value (0, NULL or FALSE; ChangeDisplaySettingsA gives DISP_CHANGE_FAILED).
void FailCall(const std::string& name, int skip = 0);  // once, after `skip` successful calls
void FailCallAlways(const std::string& name);

void SetTickCount(DWORD ticks);              // GetTickCount's answer until changed
void SetSystemTime(const SYSTEMTIME& time);  // GetSystemTime's answer until changed

// Runs as each call is recorded, before the call takes effect (so a scripted
// failure or a changed answer applies to that very call); not for the calls
// the hook itself makes.
void SetOnCall(std::function<void(const Call&)> hook);

// Input as if from the user, for the newest live window (dropped when there
// is none), arriving at the next PeekMessageA or WaitMessage as input from a
// real display does: WM_KEYDOWN and WM_KEYUP (wParam the virtual key, bits
// 16-23 and 30 of lParam the scan code and whether the key was down) and
// WM_SYSCOMMAND SC_CLOSE are posted; WM_SIZE (SIZE_MINIMIZED, or
// SIZE_RESTORED and SIZE_MAXIMIZED with the new client size) is sent when it
// changes something.
void PostInput(UINT message, WPARAM wParam, LPARAM lParam);

// The display's modes (default {800x600x16}): the first one is the desktop's,
// and its depth decides which depths are listed; the sizes of all are the
// sizes the screen can take, and others give DISP_CHANGE_BADMODE. With none,
// the desktop is 800x600x16 and every change is refused. The screen's size
// is the desktop's until a change switches it.
struct Mode {
  int width, height, bitsPerPixel;
};
void SetDisplayModes(std::vector<Mode> modes);
struct ScreenSize {
  int width, height;
};
ScreenSize CurrentScreenSize();

const WNDCLASSEXA& LastWindowClass();  // lpszClassName points at the double's own copy
const PIXELFORMATDESCRIPTOR& LastPixelFormatRequest();
// The last ChangeDisplaySettingsA call that passed a mode: the mode and its flags.
const DEVMODEA& LastDisplayMode();
DWORD LastDisplayFlags();
bool DisplayModeChanged();  // a mode change is in force and not yet restored

struct Box {
  std::string text, caption;
  UINT type;
};
const std::vector<Box>& Boxes();

// Every window made since Reset, in creation order; width and height are the
// outer size CreateWindowExA was given. fullscreen is whether the backend was
// last told to keep the window full screen (made, realised or updated so).
struct WindowSummary {
  HWND handle;
  DWORD exStyle, style;
  int x, y, width, height;
  bool alive;
  bool fullscreen;
};
std::vector<WindowSummary> Windows();

int LiveContexts();        // made by wglCreateContext and not deleted
int LiveDeviceContexts();  // got by GetDC and not released
int CursorCounter();
HGLRC CurrentContext();

// After n recorded calls the double ends the test run with a message instead
// of letting a loop that never ends hang.
void SetCallLimit(size_t n);

// The forms in which handles and pointers appear in Call::args.
std::string FormatPointer(const void* pointer);
std::string FormatHex(uint64_t value);

}  // namespace win32_double

#endif
