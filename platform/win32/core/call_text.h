// How the core describes a call's arguments to its backend: flags and styles
// as hex ("0x80000000"), texts quoted with line breaks as \n, handles and
// pointers as hex or "NULL".
#ifndef POMREL_PLATFORM_WIN32_CORE_CALL_TEXT_H
#define POMREL_PLATFORM_WIN32_CORE_CALL_TEXT_H

#include <windows.h>

#include <cstdint>
#include <string>

namespace win32_core {

std::string FormatHex(uint64_t value);
std::string FormatPointer(const void* pointer);
std::string Quote(const char* text);
std::string Number(long long value);
std::string RectText(const RECT* rect);
std::string PixelFormatText(const PIXELFORMATDESCRIPTOR* request);
std::string ModeText(const DEVMODEA* mode);

}  // namespace win32_core

#endif
