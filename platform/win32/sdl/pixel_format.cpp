// Pixel formats: ChoosePixelFormat turns a request into GL attributes and
// numbers each distinct set; SetPixelFormat realises the window with them.
#include "window_table.h"

#include <vector>

#include "shared/pixel_format_rules.h"

namespace win32_sdl {
namespace {

// Keeps a numbered table of GL attribute sets and makes OpenGL windows from them.
// ChoosePixelFormat reduces a request to a set and returns its number; SetPixelFormat looks the
// number up, loads the set into SDL and then has the native window made. The table is shared by
// all windows and only grows, so a number once returned stays valid.
struct GlAttributes {
  int red, green, blue, alpha, depth, stencil;
  int accumRed, accumGreen, accumBlue, accumAlpha;
  int doubleBuffer;
};

// Equality decides whether a request gets an existing number. A field added to the struct must be
// compared here too, or requests that differ in it would share one format.
bool operator==(const GlAttributes& a, const GlAttributes& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
         a.depth == b.depth && a.stencil == b.stencil && a.accumRed == b.accumRed &&
         a.accumGreen == b.accumGreen && a.accumBlue == b.accumBlue &&
         a.accumAlpha == b.accumAlpha && a.doubleBuffer == b.doubleBuffer;
}

// Numbers start at 1 because 0 is ChoosePixelFormat's failure and a record's mark for no format
// set yet.
std::vector<GlAttributes> formats;  // format n is formats[n - 1]

void ColourChannels(BYTE colourBits, GlAttributes* attributes) {
  switch (colourBits) {
    case 15:
      attributes->red = attributes->green = attributes->blue = 5;
      break;
    case 16:
      // Green takes the odd bit: 5 + 6 + 5 = 16.
      attributes->red = 5;
      attributes->green = 6;
      attributes->blue = 5;
      break;
    default:  // 24 and 32
      // 32-bit colour gets no more per channel than 24-bit; alpha is taken from its own field of
      // the request.
      attributes->red = attributes->green = attributes->blue = 8;
      break;
  }
}

bool AttributesFor(const PIXELFORMATDESCRIPTOR& request, GlAttributes* attributes) {
  // A refused request leaves the attributes untouched.
  if (!win32_pixel_format::CanServe(request)) return false;
  ColourChannels(request.cColorBits, attributes);
  attributes->alpha = request.cAlphaBits;
  attributes->depth = request.cDepthBits;
  attributes->stencil = request.cStencilBits;
  attributes->accumRed = request.cAccumRedBits;
  attributes->accumGreen = request.cAccumGreenBits;
  attributes->accumBlue = request.cAccumBlueBits;
  attributes->accumAlpha = request.cAccumAlphaBits;
  attributes->doubleBuffer = (request.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0;
  return true;
}

}  // namespace

bool ApplyPixelFormat(int format) {
  // With two formats in the table, 1 and 2 pass while 0 and 3 fail, before any SDL attribute is
  // changed.
  if (format < 1 || format > static_cast<int>(formats.size())) return false;
  const GlAttributes& a = formats[format - 1];
  // SDL's attributes are global and outlast a window, so those of an earlier format are cleared
  // first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, a.accumRed);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, a.accumGreen);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, a.accumBlue);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, a.accumAlpha);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, a.doubleBuffer);
  // The accumulation buffer and the fixed-function calls do not exist in a core profile.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  return true;
}

}  // namespace win32_sdl

using namespace win32_sdl;

extern "C" int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  if (FindWindowByDeviceContext(deviceContext) == nullptr || request == nullptr) return 0;
  GlAttributes attributes = {};
  if (!AttributesFor(*request, &attributes)) return 0;
  for (size_t i = 0; i < formats.size(); ++i) {
    // Asking again for the same set does not grow the table: a first request gets 1, a different
    // one 2, and the first repeated gets 1 again.
    if (formats[i] == attributes) return static_cast<int>(i + 1);
  }
  formats.push_back(attributes);
  return static_cast<int>(formats.size());
}

extern "C" BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR*) {
  WindowRecord* record = FindWindowByDeviceContext(deviceContext);
  if (record == nullptr) return FALSE;
  // A later call changes nothing and succeeds only if it names the format the window already has.
  if (record->pixelFormat != 0) return record->pixelFormat == format;  // set once per window
  // SDL reads the attributes when it creates the window, so they must be set first. The number is
  // recorded only after both steps succeed, which lets a failed call be tried again.
  if (!ApplyPixelFormat(format) || !RealiseNativeWindow(record, true)) return FALSE;
  record->pixelFormat = format;
  return TRUE;
}

extern "C" BOOL WINAPI SwapBuffers(HDC deviceContext) {
  WindowRecord* record = FindWindowByDeviceContext(deviceContext);
  // A window realised without OpenGL has no buffers to swap.
  if (record == nullptr || !record->nativeHasGl) return FALSE;
  SDL_GL_SwapWindow(record->native);
  return TRUE;
}
