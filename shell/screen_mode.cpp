#include <stddef.h>
#include <string.h>

#include "display_window.h"

// The display-settings record is passed up to its panning fields, which the
// mode change does not use.
static const WORD kDisplayModeRecordSize = offsetof(DEVMODEA, dmPanningWidth);

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(DEVMODEA, dmPanningWidth) == 148,
              "the 32-bit display-settings record is 148 bytes up to its panning fields");
#endif

BOOL ChangeScreenMode(int width, int height, int bitsPerPixel) {
  DEVMODEA mode;
  memset(&mode, 0, sizeof(mode));
  mode.dmSize = kDisplayModeRecordSize;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = bitsPerPixel;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}
