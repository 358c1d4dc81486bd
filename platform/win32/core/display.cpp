// The display mode and the cursor's display counter.
//
// Win32 lists every size the display offers at 8 and 16 bits and at the
// desktop's own depth family (32 bits where a desktop pixel takes 32, 24
// otherwise), and a CDS_FULLSCREEN change accepts exactly what it lists. The
// size is real: the screen takes it at once and keeps it until it is
// restored. The depth is only recorded and reported back as asked. A
// WS_POPUP | WS_EX_TOPMOST window made meanwhile that covers the screen is
// full screen in it. ChangeDisplaySettingsA(NULL, 0) restores the desktop's
// mode and takes full-screen windows out of full screen.
#include <algorithm>

#include "core/core.h"
#include "core/operations.h"

namespace win32_core {
namespace {

void LeaveFullscreen(Window* window, void*) {
  if (!window->fullscreen) return;
  window->fullscreen = false;
  win32_backend::UpdateNativeWindow(window);
}

DisplayMode Desktop() {
  DisplayMode desktop;
  win32_backend::DesktopMode(&desktop.width, &desktop.height, &desktop.bitsPerPixel);
  return desktop;
}

// The depths listed for every size, the desktop's own family first.
std::vector<int> ListedDepths(int desktopBitsPerPixel) {
  return {desktopBitsPerPixel == 32 ? 32 : 24, 16, 8};
}

bool IsListedDepth(int bitsPerPixel, int desktopBitsPerPixel) {
  std::vector<int> depths = ListedDepths(desktopBitsPerPixel);
  return std::find(depths.begin(), depths.end(), bitsPerPixel) != depths.end();
}

bool OffersSize(int width, int height) {
  for (const win32_backend::DisplaySize& size : win32_backend::DisplaySizes()) {
    if (size.width == width && size.height == height) return true;
  }
  return false;
}

// The sizes in the order Win32 lists them: narrowest first, then lowest.
std::vector<win32_backend::DisplaySize> ListedSizes() {
  std::vector<win32_backend::DisplaySize> sizes = win32_backend::DisplaySizes();
  std::sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return sizes;
}

void FillMode(DEVMODEA* record, const DisplayMode& mode) {
  record->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  record->dmPelsWidth = static_cast<DWORD>(mode.width);
  record->dmPelsHeight = static_cast<DWORD>(mode.height);
  record->dmBitsPerPel = static_cast<DWORD>(mode.bitsPerPixel);
  record->dmDisplayFrequency = 0;
}

}  // namespace

bool ChangedDisplayMode(DisplayMode* mode) {
  if (state.modeChanged) *mode = state.changedMode;
  return state.modeChanged;
}

DisplayMode CurrentDisplayMode() { return state.modeChanged ? state.changedMode : Desktop(); }

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  if (mode == nullptr) {
    if (state.modeChanged) {
      DisplayMode desktop = Desktop();
      if (state.changedMode.width != desktop.width || state.changedMode.height != desktop.height) {
        win32_backend::SwitchDisplaySize(desktop.width, desktop.height);
      }
      state.modeChanged = false;
    }
    ForEachWindow(LeaveFullscreen, nullptr);
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (!win32_backend::OpenDisplay()) return DISP_CHANGE_FAILED;
  DisplayMode desktop = Desktop();
  DisplayMode current = CurrentDisplayMode();
  DisplayMode wanted = current;
  if (mode->dmFields & DM_PELSWIDTH) wanted.width = static_cast<int>(mode->dmPelsWidth);
  if (mode->dmFields & DM_PELSHEIGHT) wanted.height = static_cast<int>(mode->dmPelsHeight);
  if ((mode->dmFields & DM_BITSPERPEL) && mode->dmBitsPerPel != 0) {
    wanted.bitsPerPixel = static_cast<int>(mode->dmBitsPerPel);
  }
  if (!OffersSize(wanted.width, wanted.height) ||
      !IsListedDepth(wanted.bitsPerPixel, desktop.bitsPerPixel)) {
    return DISP_CHANGE_BADMODE;
  }
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  if ((wanted.width != current.width || wanted.height != current.height) &&
      !win32_backend::SwitchDisplaySize(wanted.width, wanted.height)) {
    return DISP_CHANGE_FAILED;
  }
  state.changedMode = wanted;
  state.modeChanged = true;
  return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
  if (deviceName != nullptr || mode == nullptr || !win32_backend::OpenDisplay()) return FALSE;
  DisplayMode desktop = Desktop();
  if (modeNumber == ENUM_CURRENT_SETTINGS || modeNumber == ENUM_REGISTRY_SETTINGS) {
    FillMode(mode, modeNumber == ENUM_CURRENT_SETTINGS ? CurrentDisplayMode() : desktop);
    return TRUE;
  }
  std::vector<win32_backend::DisplaySize> sizes = ListedSizes();
  std::vector<int> depths = ListedDepths(desktop.bitsPerPixel);
  if (sizes.empty() || modeNumber >= sizes.size() * depths.size()) return FALSE;
  const win32_backend::DisplaySize& size = sizes[modeNumber % sizes.size()];
  DisplayMode listed;
  listed.width = size.width;
  listed.height = size.height;
  listed.bitsPerPixel = depths[modeNumber / sizes.size()];
  FillMode(mode, listed);
  return TRUE;
}

int ShowCursor(BOOL show) {
  state.cursorCounter += show ? 1 : -1;
  win32_backend::SetPointerVisible(state.cursorCounter >= 0);
  return state.cursorCounter;
}

}  // namespace win32_core
