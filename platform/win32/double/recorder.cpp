// The double's call record, scripted failures, hook, clock and accessors.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "double/double_state.h"

namespace win32_double {

State& S() {
  static State state;
  return state;
}

std::string FormatHex(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%" PRIx64, value);
  return text;
}

std::string FormatPointer(const void* pointer) {
  if (pointer == nullptr) return "NULL";
  return FormatHex(reinterpret_cast<uintptr_t>(pointer));
}

std::string Quote(const char* text) {
  if (text == nullptr) return "NULL";
  std::string quoted = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n') {
      quoted += "\\n";
    } else {
      quoted += *c;
    }
  }
  return quoted + "\"";
}

std::string Number(long long value) { return std::to_string(value); }

bool Record(const char* name, std::vector<std::string> args) {
  State& s = S();
  s.calls.push_back(Call{name, std::move(args)});
  if (s.calls.size() > s.callLimit) {
    std::fprintf(stderr, "win32_double: more than %zu calls (last: %s); the loop does not end\n",
                 s.callLimit, name);
    std::abort();
  }
  if (s.onCall && !s.inHook) {
    s.inHook = true;
    Call copy = s.calls.back();  // the hook may record calls of its own
    s.onCall(copy);
    s.inHook = false;
  }
  bool fail = false;
  auto failure = s.failuresAfter.find(name);
  if (failure != s.failuresAfter.end()) {
    if (failure->second < 0) {
      fail = true;
    } else if (failure->second == 0) {
      fail = true;
      s.failuresAfter.erase(failure);
    } else {
      --failure->second;
    }
  }
  return fail;
}

void Reset() {
  State& s = S();
  s = State();
  s.clock.wYear = 2026;
  s.clock.wMonth = 1;
  s.clock.wDayOfWeek = 4;  // a Thursday
  s.clock.wDay = 1;
  s.clock.wSecond = 30;
  s.modes = {{800, 600}};
}

const std::vector<Call>& Calls() { return S().calls; }

std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const Call& call : S().calls) names.push_back(call.name);
  return names;
}

void FailCall(const std::string& name, int skip) { S().failuresAfter[name] = skip < 0 ? 0 : skip; }
void FailCallAlways(const std::string& name) { S().failuresAfter[name] = -1; }
void SetTickCount(DWORD ticks) { S().ticks = ticks; }
void SetSystemTime(const SYSTEMTIME& time) { S().clock = time; }
void SetOnCall(std::function<void(const Call&)> hook) { S().onCall = std::move(hook); }
void SetDisplayModes(std::vector<std::pair<int, int>> sizes) { S().modes = std::move(sizes); }
void SetCallLimit(size_t n) { S().callLimit = n; }

const WNDCLASSEXA& LastWindowClass() { return S().lastClass; }
const PIXELFORMATDESCRIPTOR& LastPixelFormatRequest() { return S().lastPixelFormat; }
const DEVMODEA& LastDisplayMode() { return S().lastMode; }
DWORD LastDisplayFlags() { return S().lastFlags; }
bool DisplayModeChanged() { return S().modeChanged; }
const std::vector<Box>& Boxes() { return S().boxes; }
int LiveContexts() { return static_cast<int>(S().contexts.size()); }
int LiveDeviceContexts() { return S().liveDeviceContexts; }
int CursorCounter() { return S().cursor; }
HGLRC CurrentContext() { return S().current; }

std::vector<WindowInfo> Windows() {
  std::vector<WindowInfo> infos;
  for (const WindowEntry& entry : S().windows) infos.push_back(entry.info);
  return infos;
}

// Static construction sets the defaults, so a test that never calls Reset
// still sees the documented starting state.
namespace {
struct InitialReset {
  InitialReset() { Reset(); }
} initialReset;
}  // namespace

}  // namespace win32_double

using namespace win32_double;

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (Record("GetModuleHandleA", {Quote(moduleName)})) return nullptr;
  static HINSTANCE__ program;
  return moduleName == nullptr ? &program : nullptr;
}

extern "C" DWORD WINAPI GetTickCount(void) {
  if (Record("GetTickCount", {})) return 0;
  return S().ticks;
}

extern "C" void WINAPI GetSystemTime(SYSTEMTIME* time) {
  if (Record("GetSystemTime", {FormatPointer(time)}) || time == nullptr) return;
  *time = S().clock;
}
