// What the files of the scripted backend share.
#ifndef POMREL_PLATFORM_WIN32_DOUBLE_STATE_H
#define POMREL_PLATFORM_WIN32_DOUBLE_STATE_H

#include <map>
#include <string>
#include <vector>

#include "double/win32_double.h"

namespace win32_double {

// The sizes and styles a CreateWindowExA call asks for (the outer size, before
// the core limits it to what the screen allows).
struct WindowCreationCall {
  DWORD exStyle, style;
  int x, y, width, height;
};

struct State {
  std::vector<Call> calls;
  std::map<std::string, int> failuresAfter;  // successful calls still to pass, -1 = always
  std::function<void(const Call&)> onCall;
  bool inHook = false;
  size_t callLimit = 1000000;

  DWORD ticks = 0;
  SYSTEMTIME clock = {};
  std::vector<Mode> modes;
  ScreenSize screen = {800, 600};        // what the display's screen has been switched to
  std::vector<WindowSummary> windows;    // every window made, in creation order
  WindowCreationCall lastCreation = {};  // what the window being made asked for
  int liveContexts = 0;
  HGLRC requestedContext = nullptr;  // named by the last wglMakeCurrent let through
  HGLRC currentContext = nullptr;
  int cursorCounter = 0;   // ShowCursor calls let through: +1 to show, -1 to hide
  std::vector<MSG> input;  // posted by the test, not yet arrived

  WNDCLASSEXA lastClass = {};
  std::string lastClassName;
  PIXELFORMATDESCRIPTOR lastPixelFormat = {};
  DEVMODEA lastMode = {};
  DWORD lastFlags = 0;
  std::vector<Box> boxes;
};

State& S();

// Every operation passes here first, before it does anything: records the
// call with its arguments, runs the hook and tells whether the call goes
// ahead. False makes the operation fail at once with its failure value.
bool AdmitCall(const char* operation, std::vector<std::string> args);

}  // namespace win32_double

#endif
