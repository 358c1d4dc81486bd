// Window classes: RegisterClassExA, UnregisterClassA, and the stock cursor.
#include <strings.h>

#include "core/core.h"

namespace win32_core {
namespace {

struct Class {
  std::string name;
  WNDCLASSEXA info;
};

std::vector<Class> classes;
// A class name's atom is the same for as long as the process lives, however
// often the class is unregistered and registered again; another name gets
// another atom.
std::vector<std::string> atomNames;
const ATOM kFirstClassAtom = 0xC000;

// Class names compare without regard to case.
Class* FindClass(const char* name) {
  if (name == nullptr) return nullptr;
  for (Class& entry : classes) {
    if (strcasecmp(entry.name.c_str(), name) == 0) return &entry;
  }
  return nullptr;
}

ATOM AtomFor(const std::string& name) {
  for (size_t i = 0; i < atomNames.size(); ++i) {
    if (strcasecmp(atomNames[i].c_str(), name.c_str()) == 0)
      return static_cast<ATOM>(kFirstClassAtom + i);
  }
  atomNames.push_back(name);
  return static_cast<ATOM>(kFirstClassAtom + atomNames.size() - 1);
}

std::vector<std::string> ClassText(const WNDCLASSEXA* windowClass) {
  if (windowClass == nullptr) return {"NULL"};
  return {Number(windowClass->cbSize),
          FormatHex(windowClass->style),
          FormatPointer(reinterpret_cast<const void*>(windowClass->lpfnWndProc)),
          Number(windowClass->cbClsExtra),
          Number(windowClass->cbWndExtra),
          FormatPointer(windowClass->hInstance),
          FormatPointer(windowClass->hIcon),
          FormatPointer(windowClass->hCursor),
          FormatPointer(windowClass->hbrBackground),
          Quote(windowClass->lpszMenuName),
          Quote(windowClass->lpszClassName),
          FormatPointer(windowClass->hIconSm)};
}

}  // namespace

WNDPROC FindClassProcedure(const char* className, std::string* canonicalName) {
  Class* entry = FindClass(className);
  if (entry == nullptr) return nullptr;
  if (canonicalName != nullptr) *canonicalName = entry->name;
  return entry->info.lpfnWndProc;
}

void ResetClasses() {
  classes.clear();
  atomNames.clear();
}

}  // namespace win32_core

using namespace win32_core;

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  auto describe = [&] { return ClassText(windowClass); };
  if (!win32_backend::AdmitCall("RegisterClassExA",
                                win32_backend::CallArguments(describe, windowClass))) {
    return 0;
  }
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) return 0;
  if (windowClass->lpszClassName == nullptr || *windowClass->lpszClassName == '\0') return 0;
  if (windowClass->lpfnWndProc == nullptr || FindClass(windowClass->lpszClassName) != nullptr)
    return 0;
  Class entry;
  entry.name = windowClass->lpszClassName;
  entry.info = *windowClass;
  entry.info.lpszClassName = nullptr;  // the caller's text need not outlive the call
  classes.push_back(entry);
  return AtomFor(entry.name);
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  auto describe = [&] {
    return std::vector<std::string>{Quote(className), FormatPointer(instance)};
  };
  if (!win32_backend::AdmitCall("UnregisterClassA", win32_backend::CallArguments(describe))) {
    return FALSE;
  }
  Class* entry = FindClass(className);
  if (entry == nullptr || ClassHasWindows(entry->name)) return FALSE;
  classes.erase(classes.begin() + (entry - classes.data()));
  return TRUE;
}

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  auto describe = [&] {
    return std::vector<std::string>{FormatPointer(instance), FormatPointer(cursorName)};
  };
  if (!win32_backend::AdmitCall("LoadCursorA", win32_backend::CallArguments(describe))) {
    return nullptr;
  }
  // Only the stock arrow exists, and it is what every window shows.
  static HICON__ arrow;
  if (instance == nullptr && cursorName == IDC_ARROW) return &arrow;
  return nullptr;
}
