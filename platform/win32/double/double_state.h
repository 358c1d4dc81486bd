// State shared by the files of the test double.
#ifndef POMREL_PLATFORM_DOUBLE_STATE_H
#define POMREL_PLATFORM_DOUBLE_STATE_H

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "double/win32_double.h"

namespace win32_double {

struct ClassEntry {
  std::string name;
  WNDCLASSEXA info;
};

struct WindowEntry {
  WindowInfo info;
  WNDPROC procedure;
  std::string className;
  HDC deviceContext;
  LONG_PTR userData;
  int clientWidth, clientHeight;
  int pixelFormat;
  bool minimized;
  bool visible;
};

struct Input {
  HWND window;
  MSG message;
};

struct State {
  std::vector<Call> calls;
  std::map<std::string, int> failuresAfter;  // successful calls still to pass, -1 = always
  std::function<void(const Call&)> onCall;
  bool inHook = false;
  size_t callLimit = 1000000;

  DWORD ticks = 0;
  SYSTEMTIME clock = {};

  std::vector<ClassEntry> classes;
  std::vector<WindowEntry> windows;
  std::deque<MSG> queue;
  std::vector<MSG> input;
  uintptr_t serial = 0;

  int liveDeviceContexts = 0;
  std::map<HGLRC, HDC> contexts;
  HGLRC current = nullptr;
  uintptr_t contextSerial = 0;

  std::vector<std::pair<int, int>> modes;
  bool modeChanged = false;
  std::pair<int, int> changedMode = {0, 0};  // the size a full-screen window fills
  int cursor = 0;

  WNDCLASSEXA lastClass = {};
  std::string lastClassName;
  PIXELFORMATDESCRIPTOR lastPixelFormat = {};
  DEVMODEA lastMode = {};
  DWORD lastFlags = 0;
  std::vector<Box> boxes;
};

State& S();

// Records the call, runs the hook, and says whether the call is to fail.
bool Record(const char* name, std::vector<std::string> args);

std::string Quote(const char* text);
std::string Number(long long value);

WindowEntry* FindWindowEntry(HWND window);
WindowEntry* FindWindowByDc(HDC deviceContext);
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DeliverInput();

}  // namespace win32_double

#endif
