// MessageBoxA for programs without windows (the command-line tools, the
// fuzzers, the decoder tests): the box is written to standard error as
// "caption: text" and answered with OK at once, as a user who read it would.
#include <windows.h>

#include <cstdio>

extern "C" int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
  std::fflush(stderr);
  return IDOK;
}
