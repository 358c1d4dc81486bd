// Kernel services (the module handle and the clocks) and message boxes,
// which are the backend's.
#include "core/core.h"

using namespace win32_core;
using win32_backend::AdmitCall;
using win32_backend::CallArguments;

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  auto describe = [&] { return std::vector<std::string>{Quote(moduleName)}; };
  if (!AdmitCall("GetModuleHandleA", CallArguments(describe))) return nullptr;
  static HINSTANCE__ program;
  return moduleName == nullptr ? &program : nullptr;  // only the program itself is known
}

extern "C" DWORD WINAPI GetTickCount(void) {
  auto describe = [] { return std::vector<std::string>{}; };
  if (!AdmitCall("GetTickCount", CallArguments(describe))) return 0;
  return win32_backend::TickCount();
}

extern "C" void WINAPI GetSystemTime(SYSTEMTIME* time) {
  auto describe = [&] { return std::vector<std::string>{FormatPointer(time)}; };
  if (!AdmitCall("GetSystemTime", CallArguments(describe)) || time == nullptr) return;
  win32_backend::UtcTime(time);
}

extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  auto describe = [&] {
    return std::vector<std::string>{FormatPointer(owner), Quote(text), Quote(caption),
                                    FormatHex(type)};
  };
  if (!AdmitCall("MessageBoxA", CallArguments(describe))) return 0;
  return win32_backend::ShowMessageBox(text != nullptr ? text : "",
                                       caption != nullptr ? caption : "Error", type);
}
