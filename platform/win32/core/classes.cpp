// Window classes: RegisterClassExA, UnregisterClassA, and the stock cursor.
#include <strings.h>

#include "core/core.h"
#include "core/operations.h"

namespace win32_core {
namespace {

const ATOM kFirstClassAtom = 0xC000;

// Class names compare without regard to case.
WindowClass* FindClass(const char* name) {
  if (name == nullptr) return nullptr;
  for (WindowClass& entry : state.classes) {
    if (strcasecmp(entry.name.c_str(), name) == 0) return &entry;
  }
  return nullptr;
}

// A name's atom outlives its class; another name gets another atom.
ATOM AtomFor(const std::string& name) {
  std::vector<std::string>& atomNames = state.atomNames;
  for (size_t i = 0; i < atomNames.size(); ++i) {
    if (strcasecmp(atomNames[i].c_str(), name.c_str()) == 0)
      return static_cast<ATOM>(kFirstClassAtom + i);
  }
  atomNames.push_back(name);
  return static_cast<ATOM>(kFirstClassAtom + atomNames.size() - 1);
}

}  // namespace

WNDPROC FindClassProcedure(const char* className, std::string* canonicalName) {
  WindowClass* entry = FindClass(className);
  if (entry == nullptr) return nullptr;
  if (canonicalName != nullptr) *canonicalName = entry->name;
  return entry->info.lpfnWndProc;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) return 0;
  if (windowClass->lpszClassName == nullptr || *windowClass->lpszClassName == '\0') return 0;
  if (windowClass->lpfnWndProc == nullptr || FindClass(windowClass->lpszClassName) != nullptr)
    return 0;
  WindowClass entry;
  entry.name = windowClass->lpszClassName;
  entry.info = *windowClass;
  entry.info.lpszClassName = nullptr;  // the caller's text need not outlive the call
  state.classes.push_back(entry);
  return AtomFor(entry.name);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  WindowClass* entry = FindClass(className);
  if (entry == nullptr || ClassHasWindows(entry->name)) return FALSE;
  state.classes.erase(state.classes.begin() + (entry - state.classes.data()));
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  // Only the stock arrow exists, and it is what every window shows.
  static HICON__ arrow;
  if (instance == nullptr && cursorName == IDC_ARROW) return &arrow;
  return nullptr;
}

}  // namespace win32_core
