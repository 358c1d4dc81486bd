#include <string.h>

#include "display_window.h"

// The background brush is given as a system colour index plus one, as the
// platform's rule for class backgrounds has it.
static const UINT_PTR kBackgroundBrush = 12;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(WNDCLASSEXA) == 48, "the 32-bit class record is 48 bytes");
#endif

BOOL RegisterWindowClass(WindowClassInfo* classInfo) {
  WNDCLASSEXA windowClass;
  memset(&windowClass, 0, sizeof(windowClass));
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = classInfo->instance;
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)kBackgroundBrush;
  windowClass.lpszClassName = classInfo->className;
  if (RegisterClassExA(&windowClass) == 0) {
    MessageBoxA(NULL, "RegisterClassEx Failed!", "Error", MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
    return FALSE;
  }
  return TRUE;
}
