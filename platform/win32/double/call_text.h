// How the double records a call's arguments: flags and styles as hex
// ("0x80000000"), texts quoted with line breaks as \n, handles and pointers
// as hex or "NULL", records field by field.
#ifndef POMREL_PLATFORM_WIN32_DOUBLE_CALL_TEXT_H
#define POMREL_PLATFORM_WIN32_DOUBLE_CALL_TEXT_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace win32_double {

std::string FormatHex(uint64_t value);
std::string FormatPointer(const void* pointer);
std::string Quote(const char* text);
std::string Number(long long value);
std::string RectText(const RECT* rect);
std::string PixelFormatText(const PIXELFORMATDESCRIPTOR* request);
std::string ModeText(const DEVMODEA* mode);
// RegisterClassExA's one argument gives a text per field, or "NULL".
std::vector<std::string> ClassText(const WNDCLASSEXA* windowClass);

}  // namespace win32_double

#endif
