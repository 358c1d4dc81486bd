// The double's call record, scripted failures, hook and the accessors tests read.
#include <cstdio>
#include <cstdlib>

#include "core/core.h"
#include "double/double_state.h"

namespace win32_double {
namespace {

// Whether the call is to fail, counting down scripted failures.
bool ScriptedToFail(const char* name) {
  State& s = S();
  auto failure = s.failuresAfter.find(name);
  if (failure == s.failuresAfter.end()) return false;
  if (failure->second < 0) return true;
  if (failure->second == 0) {
    s.failuresAfter.erase(failure);
    return true;
  }
  --failure->second;
  return false;
}

}  // namespace

State& S() {
  static State state;
  return state;
}

bool AdmitCall(const char* operation, std::vector<std::string> args) {
  State& s = S();
  s.calls.push_back(Call{operation, std::move(args)});
  if (s.calls.size() > s.callLimit) {
    std::fprintf(stderr, "win32_double: more than %zu calls (last: %s); the loop does not end\n",
                 s.callLimit, operation);
    std::abort();
  }
  if (s.onCall && !s.inHook) {
    s.inHook = true;
    Call copy = s.calls.back();  // the hook may record calls of its own
    s.onCall(copy);
    s.inHook = false;
  }
  return !ScriptedToFail(operation);
}

// The core forgets everything with its record; what the double's backend
// was told of its windows and contexts goes with the double's own.
void Reset() {
  win32_core::state = win32_core::CoreState();
  State& s = S();
  s = State();
  s.clock.wYear = 2026;
  s.clock.wMonth = 1;
  s.clock.wDayOfWeek = 4;  // a Thursday
  s.clock.wDay = 1;
  s.clock.wSecond = 30;
  s.modes = {{800, 600, 16}};
}

const std::vector<Call>& Calls() { return S().calls; }

std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const Call& call : S().calls) names.push_back(call.name);
  return names;
}

void FailCall(const std::string& name, int skip) { S().failuresAfter[name] = skip; }
void FailCallAlways(const std::string& name) { S().failuresAfter[name] = -1; }
void SetTickCount(DWORD ticks) { S().ticks = ticks; }
void SetSystemTime(const SYSTEMTIME& time) { S().clock = time; }
void SetOnCall(std::function<void(const Call&)> hook) { S().onCall = std::move(hook); }
void SetDisplayModes(std::vector<Mode> modes) {
  State& s = S();
  s.modes = std::move(modes);
  s.screen =
      s.modes.empty() ? ScreenSize{800, 600} : ScreenSize{s.modes[0].width, s.modes[0].height};
}
ScreenSize CurrentScreenSize() { return S().screen; }
void SetCallLimit(size_t n) { S().callLimit = n; }

const WNDCLASSEXA& LastWindowClass() { return S().lastClass; }
const PIXELFORMATDESCRIPTOR& LastPixelFormatRequest() { return S().lastPixelFormat; }
const DEVMODEA& LastDisplayMode() { return S().lastMode; }
DWORD LastDisplayFlags() { return S().lastFlags; }
bool DisplayModeChanged() {
  win32_core::DisplayMode mode;
  return win32_core::ChangedDisplayMode(&mode);
}
const std::vector<Box>& Boxes() { return S().boxes; }
int LiveContexts() { return S().liveContexts; }
int LiveDeviceContexts() {
  int held = 0;
  win32_core::ForEachWindow(
      [](win32_core::Window* window, void* total) {
        *static_cast<int*>(total) += window->deviceContextsHeld;
      },
      &held);
  return held;
}
int CursorCounter() { return S().cursorCounter; }
HGLRC CurrentContext() { return S().currentContext; }

std::vector<WindowSummary> Windows() { return S().windows; }

// Static construction sets the defaults, so a test that never calls Reset
// still sees the documented starting state.
namespace {
struct InitialReset {
  InitialReset() {
    State& s = S();
    s.clock.wYear = 2026;
    s.clock.wMonth = 1;
    s.clock.wDayOfWeek = 4;
    s.clock.wDay = 1;
    s.clock.wSecond = 30;
    s.modes = {{800, 600, 16}};
  }
} initialReset;
}  // namespace

}  // namespace win32_double
