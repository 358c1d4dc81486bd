// The double's device contexts, pixel formats and rendering contexts. No
// OpenGL is behind them: contexts are handles that can be current or not.
#include "double/double_state.h"
#include "shared/pixel_format_rules.h"

namespace win32_double {
namespace {

std::string PixelFormatText(const PIXELFORMATDESCRIPTOR* request) {
  if (request == nullptr) return "NULL";
  return "size=" + Number(request->nSize) + " version=" + Number(request->nVersion) +
         " flags=" + FormatHex(request->dwFlags) + " type=" + Number(request->iPixelType) +
         " colour=" + Number(request->cColorBits) + " alpha=" + Number(request->cAlphaBits) +
         " accum=" + Number(request->cAccumBits) + " depth=" + Number(request->cDepthBits) +
         " stencil=" + Number(request->cStencilBits) + " aux=" + Number(request->cAuxBuffers) +
         " layer=" + Number(request->iLayerType);
}

}  // namespace
}  // namespace win32_double

using namespace win32_double;

extern "C" HDC WINAPI GetDC(HWND window) {
  if (Record("GetDC", {FormatPointer(window)})) return nullptr;
  WindowEntry* entry = FindWindowEntry(window);
  if (entry == nullptr) return nullptr;
  // Each successful call counts, although the same window gives the same handle every time: two
  // GetDC calls need two ReleaseDC calls to bring the count back.
  ++S().liveDeviceContexts;
  return entry->deviceContext;
}

extern "C" int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  if (Record("ReleaseDC", {FormatPointer(window), FormatPointer(deviceContext)})) return 0;
  WindowEntry* entry = FindWindowEntry(window);
  // The handle must belong to the window named. The count is shared by all windows, and the zero
  // test stops an extra release from taking it below zero.
  if (entry == nullptr || entry->deviceContext != deviceContext || S().liveDeviceContexts == 0) {
    return 0;
  }
  --S().liveDeviceContexts;
  return 1;
}

extern "C" int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  if (Record("ChoosePixelFormat", {FormatPointer(deviceContext), PixelFormatText(request)})) {
    return 0;
  }
  // Kept before the checks below, so a request that is turned down can still be read afterwards.
  if (request != nullptr) S().lastPixelFormat = *request;
  if (FindWindowByDc(deviceContext) == nullptr || request == nullptr) return 0;
  // There is a single pixel format, number 1; 0 reports failure.
  return win32_pixel_format::CanServe(*request) ? 1 : 0;
}

extern "C" BOOL WINAPI SetPixelFormat(HDC deviceContext, int format,
                                      const PIXELFORMATDESCRIPTOR* request) {
  if (Record("SetPixelFormat",
             {FormatPointer(deviceContext), Number(format), PixelFormatText(request)})) {
    return FALSE;
  }
  WindowEntry* entry = FindWindowByDc(deviceContext);
  if (entry == nullptr || format != 1) return FALSE;
  // Zero means no format has been set. Once set it is fixed: asking for the same number again
  // succeeds and changes nothing.
  if (entry->pixelFormat != 0) return entry->pixelFormat == format;
  entry->pixelFormat = format;
  return TRUE;
}

extern "C" BOOL WINAPI SwapBuffers(HDC deviceContext) {
  if (Record("SwapBuffers", {FormatPointer(deviceContext)})) return FALSE;
  WindowEntry* entry = FindWindowByDc(deviceContext);
  // Nothing is drawn; the result only tells whether the window has been given a pixel format.
  return entry != nullptr && entry->pixelFormat != 0;
}

extern "C" HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  if (Record("wglCreateContext", {FormatPointer(deviceContext)})) return nullptr;
  WindowEntry* entry = FindWindowByDc(deviceContext);
  if (entry == nullptr || entry->pixelFormat == 0) return nullptr;
  ++S().contextSerial;
  // Handles are made from the serial number: 1 gives 0x30010 and 2 gives 0x30020. Deleting a
  // context does not lower the serial, so its handle is not given out again.
  HGLRC context = reinterpret_cast<HGLRC>(0x30000 + S().contextSerial * 0x10);
  S().contexts[context] = deviceContext;
  return context;
}

extern "C" BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
  if (Record("wglMakeCurrent", {FormatPointer(deviceContext), FormatPointer(glContext)})) {
    return FALSE;
  }
  // Releasing the current context works with any device context, even a null one.
  if (glContext == nullptr) {
    S().current = nullptr;
    return TRUE;
  }
  WindowEntry* entry = FindWindowByDc(deviceContext);
  // The context must exist and the window must have a pixel format, but the device context need
  // not be the one the context was made with. On failure the current context stays as it was.
  if (S().contexts.count(glContext) == 0 || entry == nullptr || entry->pixelFormat == 0) {
    return FALSE;
  }
  S().current = glContext;
  return TRUE;
}

extern "C" BOOL WINAPI wglDeleteContext(HGLRC glContext) {
  if (Record("wglDeleteContext", {FormatPointer(glContext)})) return FALSE;
  // erase returns how many entries it removed, so an unknown handle or a second delete gives
  // FALSE.
  if (S().contexts.erase(glContext) == 0) return FALSE;
  // Without this, a deleted handle would still be reported as current.
  if (S().current == glContext) S().current = nullptr;
  return TRUE;
}
