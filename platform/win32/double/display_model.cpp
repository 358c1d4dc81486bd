// The double's display mode, cursor counter and message boxes.
#include "double/double_state.h"
#include "testing/message_box_hook.h"

namespace win32_double {
namespace {

// While this is null, message boxes are answered with IDOK.
MessageBoxHook installedHook = nullptr;

std::string ModeText(const DEVMODEA* mode) {
  if (mode == nullptr) return "NULL";
  return "size=" + Number(mode->dmSize) + " fields=" + FormatHex(mode->dmFields) +
         " width=" + Number(mode->dmPelsWidth) + " height=" + Number(mode->dmPelsHeight) +
         " bits=" + Number(mode->dmBitsPerPel) + " frequency=" + Number(mode->dmDisplayFrequency);
}

}  // namespace
}  // namespace win32_double

using namespace win32_double;

extern "C" LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  if (Record("ChangeDisplaySettingsA", {ModeText(mode), FormatHex(flags)})) {
    return DISP_CHANGE_FAILED;
  }
  State& s = S();
  // A null mode asks for the normal display mode back; lastMode and lastFlags keep the previous
  // request.
  if (mode == nullptr) {
    s.modeChanged = false;
    return DISP_CHANGE_SUCCESSFUL;
  }
  // Stored before the search, so a request that ends in DISP_CHANGE_BADMODE can be read back too.
  s.lastMode = *mode;
  s.lastFlags = flags;
  for (const auto& size : s.modes) {
    // A dimension counts only when its bit is in dmFields. With DM_PELSWIDTH alone and a width of
    // 800, the first listed size 800 wide matches, whatever its height.
    bool widthMatches = !(mode->dmFields & DM_PELSWIDTH) ||
                        static_cast<int>(mode->dmPelsWidth) == size.first;
    bool heightMatches = !(mode->dmFields & DM_PELSHEIGHT) ||
                         static_cast<int>(mode->dmPelsHeight) == size.second;
    if (!widthMatches || !heightMatches) continue;
    // CDS_TEST only asks whether the mode would work, so the answer is given without changing the
    // mode.
    if (!(flags & CDS_TEST)) {
      s.modeChanged = true;
      s.changedMode = size;
    }
    return DISP_CHANGE_SUCCESSFUL;
  }
  return DISP_CHANGE_BADMODE;
}

extern "C" int WINAPI ShowCursor(BOOL show) {
  if (Record("ShowCursor", {Number(show)})) return S().cursor;
  S().cursor += show ? 1 : -1;
  return S().cursor;
}

extern "C" void SetMessageBoxHook(MessageBoxHook hook) { installedHook = hook; }

extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (Record("MessageBoxA", {FormatPointer(owner), Quote(text), Quote(caption), FormatHex(type)})) {
    return 0;
  }
  // A std::string cannot be built from a null pointer, so null is stored as an empty text; the
  // hook still gets the original pointers.
  S().boxes.push_back(Box{text != nullptr ? text : "", caption != nullptr ? caption : "", type});
  if (installedHook != nullptr) return installedHook(text, caption, type);
  return IDOK;
}
