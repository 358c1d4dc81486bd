// The suite's driver under Wine: real X input through xdotool, which Wine
// starts as a Unix program. Wine cannot wait for a Unix program it started,
// so each command touches a marker file when it is done and the driver waits
// for that. POMREL_CONFORMANCE_WORK names a folder for the markers;
// POMREL_CLOSE_WINDOW the tool that sends a window manager's close request.
#include <cstdio>
#include <cstdlib>

#include "conformance.h"
#include "key_names.h"
#include "window_search.h"

namespace conformance {
namespace {

std::string Environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// Unix paths are Wine's drive Z:.
std::string WindowsPath(const std::string& unixPath) { return "Z:" + unixPath; }

bool FileExists(const std::string& unixPath) {
  return GetFileAttributesA(WindowsPath(unixPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string NewMarker() {
  static int made = 0;
  return Environment("POMREL_CONFORMANCE_WORK", "/tmp") + "/conformance-" +
         std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
}

// Starts `/bin/sh -c SCRIPT` and, unless the marker is empty, has it touch
// the marker when it ends.
bool StartUnix(const std::string& script, const std::string& marker) {
  std::string full = marker.empty() ? script : script + "; touch " + marker;
  std::string quoted;
  for (char c : full) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  std::string commandLine = "/bin/sh -c \"" + quoted + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool WaitForMarker(const std::string& marker) {
  for (int i = 0; i < 3000 && !FileExists(marker); ++i) SleepMilliseconds(10);
  bool done = FileExists(marker);
  DeleteFileA(WindowsPath(marker).c_str());
  return done;
}

bool RunUnix(const std::string& script) {
  std::string marker = NewMarker();
  return StartUnix(script, marker) && WaitForMarker(marker);
}

// The first line a Unix command prints, or "" when it prints none.
std::string FirstLineOf(const std::string& script) {
  std::string output = NewMarker() + ".out";
  if (!RunUnix(script + " | head -n 1 >" + output)) return "";
  std::string line;
  if (std::FILE* file = std::fopen(WindowsPath(output).c_str(), "r")) {
    char text[128] = {};
    if (std::fgets(text, sizeof text, file) != nullptr) line = text;
    std::fclose(file);
  }
  DeleteFileA(WindowsPath(output).c_str());
  return line;
}

// The X window showing the window with this title, waiting up to 20 s.
std::string XWindow(const std::string& title) {
  std::string line = FirstLineOf(WindowSearchCommand(title));
  std::string id = std::to_string(std::strtoul(line.c_str(), nullptr, 10));
  return id == "0" ? "" : id;
}

}  // namespace

Platform CurrentPlatform() { return Platform::kWine; }

bool PressKeys(const std::string& title, const std::vector<UINT>& keys) {
  std::string window = XWindow(title);
  if (window.empty()) return false;
  std::string names;
  for (UINT key : keys) names += " " + XdotoolKeyName(key);
  return RunUnix("xdotool windowfocus --sync " + window + " key --delay 30" + names);
}

bool HoldKey(const std::string& title, UINT key, int milliseconds) {
  std::string window = XWindow(title);
  if (window.empty()) return false;
  std::string name = XdotoolKeyName(key);
  return RunUnix("xdotool windowfocus --sync " + window + " keydown " + name + " sleep " +
                 std::to_string(milliseconds / 1000.0) + " keyup " + name);
}

static bool KeyAction(const std::string& title, const char* action, UINT key) {
  std::string window = XWindow(title);
  return !window.empty() &&
         RunUnix("xdotool windowfocus --sync " + window + " " + action + " " + XdotoolKeyName(key));
}

bool PressKeyDown(const std::string& title, UINT key) { return KeyAction(title, "keydown", key); }
bool ReleaseKey(const std::string& title, UINT key) { return KeyAction(title, "keyup", key); }

bool RequestClose(const std::string& title) {
  std::string window = XWindow(title);
  return !window.empty() &&
         RunUnix("'" + Environment("POMREL_CLOSE_WINDOW", "close-window") + "' " + window);
}

bool ScreenSize(int* width, int* height) {
  return std::sscanf(FirstLineOf("xdotool getdisplaygeometry").c_str(), "%d %d", width, height) ==
         2;
}

BoxUser::BoxUser(const std::string& caption) : state_(new std::string(NewMarker())) {
  StartUnix(KeyOnFocusedWindowScript(caption, "Return"), *static_cast<std::string*>(state_));
}

BoxUser::~BoxUser() {
  std::string* marker = static_cast<std::string*>(state_);
  WaitForMarker(*marker);
  delete marker;
}

}  // namespace conformance
