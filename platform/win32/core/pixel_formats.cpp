// Pixel formats and OpenGL rendering contexts. ChoosePixelFormat numbers
// each distinct set of OpenGL attributes a request asks for; SetPixelFormat
// gives a window its format once; the contexts are the backend's, behind
// handles of the core's.
#include "core/core.h"
#include "core/operations.h"
#include "core/pixel_format_rules.h"

namespace win32_core {
namespace {

// Compares all eleven attributes, since ChoosePixelFormat reuses a number when two formats are
// equal. An attribute that FormatFor fills but this leaves out would make different requests share
// a number.
bool operator==(const PixelFormat& a, const PixelFormat& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
         a.depth == b.depth && a.stencil == b.stencil && a.accumRed == b.accumRed &&
         a.accumGreen == b.accumGreen && a.accumBlue == b.accumBlue &&
         a.accumAlpha == b.accumAlpha && a.doubleBuffer == b.doubleBuffer;
}

// Expects a request that CanServe has passed. Depths 24 and 32 both become 8 bits a channel and
// alpha follows cAlphaBits alone, so the two share a format when the rest agrees.
PixelFormat FormatFor(const PIXELFORMATDESCRIPTOR& request) {
  PixelFormat format = {};
  switch (request.cColorBits) {
    case 15: format.red = format.green = format.blue = 5; break;
    case 16:
      format.red = 5;
      format.green = 6;
      format.blue = 5;
      break;
    default:  // 24 and 32
      format.red = format.green = format.blue = 8;
      break;
  }
  format.alpha = request.cAlphaBits;
  format.depth = request.cDepthBits;
  format.stencil = request.cStencilBits;
  format.accumRed = request.cAccumRedBits;
  format.accumGreen = request.cAccumGreenBits;
  format.accumBlue = request.cAccumBlueBits;
  format.accumAlpha = request.cAccumAlphaBits;
  format.doubleBuffer = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
  return format;
}

// Leaves no context current, in the backend as in the core.
void ClearCurrentContext() {
  if (state.currentContext != nullptr) win32_backend::MakeGlContextCurrent(nullptr, nullptr);
  state.currentContext = nullptr;
  state.currentContextWindow = nullptr;
}

}  // namespace

// Number 1 is formats[0], which leaves 0 to mean that a window has no format yet. Use the pointer
// at once: a push_back in ChoosePixelFormat may move the elements.
const PixelFormat* FindPixelFormat(int number) {
  if (number < 1 || number > static_cast<int>(state.formats.size())) return nullptr;
  return &state.formats[number - 1];
}

// DestroyWindow calls this before the window goes, so that no destroyed window stays recorded as
// current. The context keeps its entry until wglDeleteContext.
void DetachContextFrom(Window* window) {
  if (state.currentContext == nullptr || state.currentContextWindow != window->handle) return;
  ClearCurrentContext();
}

int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  if (FindWindowByDeviceContext(deviceContext) == nullptr || request == nullptr) return 0;
  if (!win32_pixel_format::CanServe(*request)) return 0;
  PixelFormat format = FormatFor(*request);
  std::vector<PixelFormat>& formats = state.formats;
  // With two formats stored, a request equal to the second returns 2 and a new one is appended as
  // 3.
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i] == format) return static_cast<int>(i + 1);
  }
  formats.push_back(format);
  return static_cast<int>(formats.size());
}

BOOL SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR*) {
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (window == nullptr) return FALSE;
  if (window->pixelFormat != 0) return window->pixelFormat == format;  // set once per window
  const PixelFormat* chosen = FindPixelFormat(format);
  if (chosen == nullptr || !win32_backend::RealiseWindow(window, chosen)) return FALSE;
  // Recorded only after the backend has realised the window, so a failed attempt leaves 0 and
  // another format can still be tried.
  window->pixelFormat = format;
  return TRUE;
}

BOOL SwapBuffers(HDC deviceContext) {
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (window == nullptr || window->pixelFormat == 0) return FALSE;
  return win32_backend::SwapWindowBuffers(window) ? TRUE : FALSE;
}

HGLRC wglCreateContext(HDC deviceContext) {
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (window == nullptr || window->pixelFormat == 0) return nullptr;
  void* native = nullptr;
  if (!win32_backend::CreateGlContext(window, &native)) return nullptr;
  ++state.contextSerial;
  // Serial 1 gives 0x30010 and serial 2 gives 0x30020. The value is only a key into
  // state.contexts, which holds the backend's pointer.
  HGLRC handle = reinterpret_cast<HGLRC>(0x30000 + state.contextSerial * 0x10);
  state.contexts[handle] = GlContext{native, window->handle};
  return handle;
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
  if (glContext == nullptr) {
    ClearCurrentContext();
    return TRUE;
  }
  auto found = state.contexts.find(glContext);
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (found == state.contexts.end() || window == nullptr || window->pixelFormat == 0) return FALSE;
  // The core's record changes only after the backend agrees, so a failure leaves the earlier
  // context recorded as current.
  if (!win32_backend::MakeGlContextCurrent(window, found->second.native)) return FALSE;
  state.currentContext = glContext;
  state.currentContextWindow = window->handle;
  return TRUE;
}

BOOL wglDeleteContext(HGLRC glContext) {
  auto found = state.contexts.find(glContext);
  if (found == state.contexts.end()) return FALSE;
  // Must come before the deletion, or the core would go on recording a deleted context as current.
  if (state.currentContext == glContext) ClearCurrentContext();
  win32_backend::DeleteGlContext(found->second.native);
  state.contexts.erase(found);
  return TRUE;
}

}  // namespace win32_core
