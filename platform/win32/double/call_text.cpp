/*
 * Turns the arguments of Win32 calls into readable text. The record formatters build on the small
 * ones: decimal fields go through Number, flag words through FormatHex, handles through
 * FormatPointer and strings through Quote. Each pointer is tested before it is read, so a call
 * made with null arguments can still be written down. Nothing is kept between calls.
 */
#include "double/call_text.h"

#include <cinttypes>
#include <cstdio>

namespace win32_double {

std::string FormatHex(uint64_t value) {
  // The longest result is 0x, sixteen digits and the terminator, 19 characters, so it fits uncut.
  char text[32];
  std::snprintf(text, sizeof text, "0x%" PRIx64, value);
  return text;
}

std::string FormatPointer(const void* pointer) {
  if (pointer == nullptr) return "NULL";
  return FormatHex(reinterpret_cast<uintptr_t>(pointer));
}

std::string Quote(const char* text) {
  if (text == nullptr) return "NULL";
  std::string quoted = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    // A line break becomes a backslash and an n, so the text stays on one line; other characters
    // are copied unchanged.
    if (*c == '\n') {
      quoted += "\\n";
    } else {
      quoted += *c;
    }
  }
  return quoted + "\"";
}

// The wide parameter holds a full DWORD, so 4294967295 does not turn negative.
std::string Number(long long value) { return std::to_string(value); }

std::string RectText(const RECT* rect) {
  if (rect == nullptr) return "NULL";
  return "(" + Number(rect->left) + "," + Number(rect->top) + "," + Number(rect->right) + "," +
         Number(rect->bottom) + ")";
}

std::string PixelFormatText(const PIXELFORMATDESCRIPTOR* request) {
  if (request == nullptr) return "NULL";
  return "size=" + Number(request->nSize) + " version=" + Number(request->nVersion) +
         " flags=" + FormatHex(request->dwFlags) + " type=" + Number(request->iPixelType) +
         " colour=" + Number(request->cColorBits) + " alpha=" + Number(request->cAlphaBits) +
         " accum=" + Number(request->cAccumBits) + " depth=" + Number(request->cDepthBits) +
         " stencil=" + Number(request->cStencilBits) + " aux=" + Number(request->cAuxBuffers) +
         " layer=" + Number(request->iLayerType);
}

std::string ModeText(const DEVMODEA* mode) {
  if (mode == nullptr) return "NULL";
  // All the sizes are printed whatever dmFields says; fields tells which of them the caller meant.
  return "size=" + Number(mode->dmSize) + " fields=" + FormatHex(mode->dmFields) +
         " width=" + Number(mode->dmPelsWidth) + " height=" + Number(mode->dmPelsHeight) +
         " bits=" + Number(mode->dmBitsPerPel) + " frequency=" + Number(mode->dmDisplayFrequency);
}

std::vector<std::string> ClassText(const WNDCLASSEXA* windowClass) {
  // One entry instead of twelve marks a null argument.
  if (windowClass == nullptr) return {"NULL"};
  return {Number(windowClass->cbSize),
          FormatHex(windowClass->style),
          FormatPointer(reinterpret_cast<const void*>(windowClass->lpfnWndProc)),
          Number(windowClass->cbClsExtra),
          Number(windowClass->cbWndExtra),
          FormatPointer(windowClass->hInstance),
          FormatPointer(windowClass->hIcon),
          FormatPointer(windowClass->hCursor),
          FormatPointer(windowClass->hbrBackground),
          Quote(windowClass->lpszMenuName),
          Quote(windowClass->lpszClassName),
          FormatPointer(windowClass->hIconSm)};
}

}  // namespace win32_double
