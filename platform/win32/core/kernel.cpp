// Kernel services (the module handle and the clocks) and message boxes,
// which are the backend's.
#include "core/core.h"
#include "core/operations.h"

namespace win32_core {

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  static HINSTANCE__ program;
  return moduleName == nullptr ? &program : nullptr;  // only the program itself is known
}

DWORD GetTickCount() { return win32_backend::TickCount(); }

void GetSystemTime(SYSTEMTIME* time) {
  if (time == nullptr) return;
  win32_backend::UtcTime(time);
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  return win32_backend::ShowMessageBox(text != nullptr ? text : "",
                                       caption != nullptr ? caption : "Error", type);
}

}  // namespace win32_core
