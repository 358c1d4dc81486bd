#include <stddef.h>
#include <string.h>

#include "display_window.h"

// The display-settings record is passed up to its panning fields, which the
// mode change does not use.
static const WORD kDisplayModeRecordSize = offsetof(DEVMODEA, dmPanningWidth);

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
