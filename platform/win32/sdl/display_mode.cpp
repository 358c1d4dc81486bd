// The display mode and the cursor's display counter.
//
// A successful CDS_FULLSCREEN change is held until the next WS_POPUP |
// WS_EX_TOPMOST window takes it as its full-screen mode; SDL switches the
// display while that window is shown and back when it goes, or when the
// desktop's mode is restored while it is still up.
#include "window_table.h"

namespace win32_sdl {
namespace {

bool modePending = false;
SDL_DisplayMode pendingMode = {};
int cursorCounter = 0;

// A mode of the first display with that size, of that depth when offered.
bool FindMode(int width, int height, int bitsPerPixel, SDL_DisplayMode* chosen) {
  bool found = false;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w != width || mode.h != height) continue;
    bool sameDepth = static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == bitsPerPixel;
    if (!found || sameDepth) *chosen = mode;
    found = true;
    if (sameDepth) break;
  }
  return found;
}

}  // namespace

bool PendingFullscreenMode(SDL_DisplayMode* mode) {
  if (modePending) *mode = pendingMode;
  return modePending;
}

void ApplyCursorVisibility() {
  if (VideoReady()) SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace win32_sdl

using namespace win32_sdl;

extern "C" LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  if (mode == nullptr) {
    modePending = false;
    LeaveFullscreen();
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (!EnsureVideo()) return DISP_CHANGE_FAILED;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return DISP_CHANGE_FAILED;
  int width = (mode->dmFields & DM_PELSWIDTH) ? static_cast<int>(mode->dmPelsWidth) : desktop.w;
  int height = (mode->dmFields & DM_PELSHEIGHT) ? static_cast<int>(mode->dmPelsHeight) : desktop.h;
  int bits = (mode->dmFields & DM_BITSPERPEL) ? static_cast<int>(mode->dmBitsPerPel)
                                              : static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
  SDL_DisplayMode chosen;
  if (!FindMode(width, height, bits, &chosen)) return DISP_CHANGE_BADMODE;
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  pendingMode = chosen;
  modePending = true;
  return DISP_CHANGE_SUCCESSFUL;
}

extern "C" int WINAPI ShowCursor(BOOL show) {
  cursorCounter += show ? 1 : -1;
  if (EnsureVideo()) ApplyCursorVisibility();
  return cursorCounter;
}
