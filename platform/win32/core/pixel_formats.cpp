// Pixel formats and OpenGL rendering contexts. ChoosePixelFormat numbers
// each distinct set of OpenGL attributes a request asks for; SetPixelFormat
// gives a window its format once; the contexts are the backend's, behind
// handles of the core's.
#include <map>

#include "core/core.h"
#include "core/pixel_format_rules.h"

namespace win32_core {
namespace {

std::vector<PixelFormat> formats;  // format n is formats[n - 1]

struct Context {
  void* native;
  HWND window;  // the window it was made for
};
std::map<HGLRC, Context> contexts;
HGLRC current = nullptr;
HWND currentWindow = nullptr;
uintptr_t contextSerial = 0;

bool operator==(const PixelFormat& a, const PixelFormat& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
         a.depth == b.depth && a.stencil == b.stencil && a.accumRed == b.accumRed &&
         a.accumGreen == b.accumGreen && a.accumBlue == b.accumBlue &&
         a.accumAlpha == b.accumAlpha && a.doubleBuffer == b.doubleBuffer;
}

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

}  // namespace

const PixelFormat* FindPixelFormat(int number) {
  if (number < 1 || number > static_cast<int>(formats.size())) return nullptr;
  return &formats[number - 1];
}

void DetachContextFrom(Window* window) {
  if (current == nullptr || currentWindow != window->handle) return;
  win32_backend::MakeGlContextCurrent(nullptr, nullptr);
  current = nullptr;
  currentWindow = nullptr;
}

void ResetGraphics() {
  if (current != nullptr) win32_backend::MakeGlContextCurrent(nullptr, nullptr);
  for (auto& entry : contexts) win32_backend::DeleteGlContext(entry.second.native);
  contexts.clear();
  current = nullptr;
  currentWindow = nullptr;
  formats.clear();
}

}  // namespace win32_core

using namespace win32_core;
using win32_backend::AdmitCall;
using win32_backend::CallArguments;

extern "C" int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  auto describe = [&] {
    return std::vector<std::string>{FormatPointer(deviceContext), PixelFormatText(request)};
  };
  if (!AdmitCall("ChoosePixelFormat", CallArguments(describe, request))) return 0;
  if (FindWindowByDeviceContext(deviceContext) == nullptr || request == nullptr) return 0;
  if (!win32_pixel_format::CanServe(*request)) return 0;
  PixelFormat format = FormatFor(*request);
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i] == format) return static_cast<int>(i + 1);
  }
  formats.push_back(format);
  return static_cast<int>(formats.size());
}

extern "C" BOOL WINAPI SetPixelFormat(HDC deviceContext, int format,
                                      const PIXELFORMATDESCRIPTOR* request) {
  auto describe = [&] {
    return std::vector<std::string>{FormatPointer(deviceContext), Number(format),
                                    PixelFormatText(request)};
  };
  if (!AdmitCall("SetPixelFormat", CallArguments(describe))) return FALSE;
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (window == nullptr) return FALSE;
  if (window->pixelFormat != 0) return window->pixelFormat == format;  // set once per window
  const PixelFormat* chosen = FindPixelFormat(format);
  if (chosen == nullptr || !win32_backend::RealiseWindow(window, chosen)) return FALSE;
  window->pixelFormat = format;
  return TRUE;
}

extern "C" BOOL WINAPI SwapBuffers(HDC deviceContext) {
  auto describe = [&] { return std::vector<std::string>{FormatPointer(deviceContext)}; };
  if (!AdmitCall("SwapBuffers", CallArguments(describe))) return FALSE;
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (window == nullptr || window->pixelFormat == 0) return FALSE;
  return win32_backend::SwapWindowBuffers(window) ? TRUE : FALSE;
}

extern "C" HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  auto describe = [&] { return std::vector<std::string>{FormatPointer(deviceContext)}; };
  if (!AdmitCall("wglCreateContext", CallArguments(describe))) return nullptr;
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (window == nullptr || window->pixelFormat == 0) return nullptr;
  void* native = nullptr;
  if (!win32_backend::CreateGlContext(window, &native)) return nullptr;
  ++contextSerial;
  HGLRC handle = reinterpret_cast<HGLRC>(0x30000 + contextSerial * 0x10);
  contexts[handle] = Context{native, window->handle};
  return handle;
}

extern "C" BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
  auto describe = [&] {
    return std::vector<std::string>{FormatPointer(deviceContext), FormatPointer(glContext)};
  };
  if (!AdmitCall("wglMakeCurrent", CallArguments(describe, &glContext))) return FALSE;
  if (glContext == nullptr) {
    if (current != nullptr) win32_backend::MakeGlContextCurrent(nullptr, nullptr);
    current = nullptr;
    currentWindow = nullptr;
    return TRUE;
  }
  auto found = contexts.find(glContext);
  Window* window = FindWindowByDeviceContext(deviceContext);
  if (found == contexts.end() || window == nullptr || window->pixelFormat == 0) return FALSE;
  if (!win32_backend::MakeGlContextCurrent(window, found->second.native)) return FALSE;
  current = glContext;
  currentWindow = window->handle;
  return TRUE;
}

extern "C" BOOL WINAPI wglDeleteContext(HGLRC glContext) {
  auto describe = [&] { return std::vector<std::string>{FormatPointer(glContext)}; };
  if (!AdmitCall("wglDeleteContext", CallArguments(describe))) return FALSE;
  auto found = contexts.find(glContext);
  if (found == contexts.end()) return FALSE;
  if (current == glContext) {
    win32_backend::MakeGlContextCurrent(nullptr, nullptr);
    current = nullptr;
    currentWindow = nullptr;
  }
  win32_backend::DeleteGlContext(found->second.native);
  contexts.erase(found);
  return TRUE;
}
