// Window classes: RegisterClassExA, UnregisterClassA, and the stock cursor.
#include "window_table.h"

#include <strings.h>

#include <vector>

namespace win32_sdl {
namespace {

struct ClassRecord {
  std::string name;
  WNDCLASSEXA info;
  ATOM atom;
};

std::vector<ClassRecord> classes;
ATOM nextAtom = 0xC000;

// Class names compare without regard to case, as on the real platform.
ClassRecord* FindClass(const char* name) {
  if (name == nullptr) return nullptr;
  for (ClassRecord& record : classes) {
    if (strcasecmp(record.name.c_str(), name) == 0) return &record;
  }
  return nullptr;
}

}  // namespace

WNDPROC FindClassProcedure(const char* className, std::string* canonicalName) {
  ClassRecord* record = FindClass(className);
  if (record == nullptr) return nullptr;
  if (canonicalName != nullptr) *canonicalName = record->name;
  return record->info.lpfnWndProc;
}

}  // namespace win32_sdl

using namespace win32_sdl;

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) return 0;
  if (windowClass->lpszClassName == nullptr || *windowClass->lpszClassName == '\0') return 0;
  if (windowClass->lpfnWndProc == nullptr) return 0;
  if (FindClass(windowClass->lpszClassName) != nullptr) return 0;
  ClassRecord record;
  record.name = windowClass->lpszClassName;
  record.info = *windowClass;
  record.info.lpszClassName = nullptr;  // the caller's text need not outlive the call
  record.atom = nextAtom++;
  classes.push_back(record);
  return record.atom;
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
  ClassRecord* record = FindClass(className);
  if (record == nullptr || ClassHasWindows(record->name)) return FALSE;
  classes.erase(classes.begin() + (record - classes.data()));
  return TRUE;
}

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  // Only the stock arrow exists; SDL shows it over every window by default.
  static HICON__ arrow;
  if (instance == nullptr && cursorName == IDC_ARROW) return &arrow;
  return nullptr;
}
