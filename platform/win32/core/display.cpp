// The display mode and the cursor's display counter.
//
// A successful CDS_FULLSCREEN change puts the display in that mode until it
// is restored; a WS_POPUP | WS_EX_TOPMOST window made meanwhile that covers
// the display is full screen in it. A mode is accepted only when the display
// offers that size at that depth. ChangeDisplaySettingsA(NULL, 0) restores
// the desktop's mode and takes full-screen windows out of full screen.
#include "core/core.h"
#include "core/state_view.h"

namespace win32_core {
namespace {

bool modeChanged = false;
DisplayMode changedMode;
int cursorCounter = 0;

void LeaveFullscreen(Window* window, void*) {
  if (!window->fullscreen) return;
  window->fullscreen = false;
  win32_backend::UpdateNativeWindow(window);
}

}  // namespace

bool ChangedDisplayMode(DisplayMode* mode) {
  if (modeChanged) *mode = changedMode;
  return modeChanged;
}

void ResetDisplay() {
  modeChanged = false;
  changedMode = DisplayMode();
  cursorCounter = 0;
}

bool DisplayModeChanged() { return modeChanged; }
int CursorCounter() { return cursorCounter; }

}  // namespace win32_core

using namespace win32_core;
using win32_backend::AdmitCall;
using win32_backend::CallArguments;

extern "C" LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  auto describe = [&] { return std::vector<std::string>{ModeText(mode), FormatHex(flags)}; };
  win32_backend::DisplaySettingsCall call = {mode, flags};
  if (!AdmitCall("ChangeDisplaySettingsA", CallArguments(describe, &call))) {
    return DISP_CHANGE_FAILED;
  }
  if (mode == nullptr) {
    modeChanged = false;
    ForEachWindow(LeaveFullscreen, nullptr);
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (!win32_backend::OpenDisplay()) return DISP_CHANGE_FAILED;
  DisplayMode desktop;
  win32_backend::DesktopMode(&desktop.width, &desktop.height, &desktop.bitsPerPixel);
  DisplayMode wanted = desktop;
  if (mode->dmFields & DM_PELSWIDTH) wanted.width = static_cast<int>(mode->dmPelsWidth);
  if (mode->dmFields & DM_PELSHEIGHT) wanted.height = static_cast<int>(mode->dmPelsHeight);
  if (mode->dmFields & DM_BITSPERPEL) wanted.bitsPerPixel = static_cast<int>(mode->dmBitsPerPel);
  if (!win32_backend::OffersMode(wanted.width, wanted.height, wanted.bitsPerPixel)) {
    return DISP_CHANGE_BADMODE;
  }
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  changedMode = wanted;
  modeChanged = true;
  return DISP_CHANGE_SUCCESSFUL;
}

extern "C" int WINAPI ShowCursor(BOOL show) {
  auto describe = [&] { return std::vector<std::string>{Number(show)}; };
  if (!AdmitCall("ShowCursor", CallArguments(describe))) return cursorCounter;
  cursorCounter += show ? 1 : -1;
  win32_backend::SetPointerVisible(cursorCounter >= 0);
  return cursorCounter;
}
