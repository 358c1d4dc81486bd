// Which pixel-format requests can be served: RGBA windows
// with OpenGL, in the main plane, at 15, 16, 24 or 32 colour bits.
#ifndef POMREL_PLATFORM_WIN32_CORE_PIXEL_FORMAT_RULES_H
#define POMREL_PLATFORM_WIN32_CORE_PIXEL_FORMAT_RULES_H

#include <windows.h>

namespace win32_pixel_format {

inline bool CanServe(const PIXELFORMATDESCRIPTOR& request) {
  const DWORD required = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  if ((request.dwFlags & required) != required) return false;
  if (request.iPixelType != PFD_TYPE_RGBA || request.iLayerType != PFD_MAIN_PLANE) return false;
  if (request.cAuxBuffers != 0) return false;
  switch (request.cColorBits) {
    case 15:
    case 16:
    case 24:
    case 32: return true;
    default: return false;  // palette depths
  }
}

}  // namespace win32_pixel_format

#endif
