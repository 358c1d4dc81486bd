// The record CreateWindowExA hands to WM_CREATE, filled the same way by both
// platform backends.
#ifndef POMREL_PLATFORM_CREATION_RECORD_H
#define POMREL_PLATFORM_CREATION_RECORD_H

#include <windows.h>

namespace win32_creation {

// Both strings are stored as pointers, not copied, so they must stay valid as long as the record
// is read. The record's style is signed: WS_POPUP, 0x80000000, becomes a negative number there
// with the same bits, so test it with masks, not by comparing sizes.
inline CREATESTRUCTA CreationRecord(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                    DWORD style, int x, int y, int width, int height,
                                    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  CREATESTRUCTA creation = {};
  creation.lpCreateParams = param;
  creation.hInstance = instance;
  creation.hMenu = menu;
  creation.hwndParent = parent;
  creation.cy = height;
  creation.cx = width;
  creation.y = y;
  creation.x = x;
  creation.style = static_cast<LONG>(style);
  creation.lpszName = windowName;
  creation.lpszClass = className;
  creation.dwExStyle = exStyle;
  return creation;
}

}  // namespace win32_creation

#endif
