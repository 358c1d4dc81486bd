// The window frame: the border and caption a window's style adds around its
// client area, and the largest size a window is made. The numbers are the
// platform's classic metrics as measured on Wine: a resizable window with a
// caption has a 4-pixel border, a resizable one without a caption or a
// dialog frame 3, a thin border 1, and the caption and a menu bar are 19
// pixels each.
#ifndef POMREL_PLATFORM_WIN32_CORE_FRAME_H
#define POMREL_PLATFORM_WIN32_CORE_FRAME_H

#include <windows.h>

namespace win32_frame {

constexpr LONG kCaptionHeight = 19;
constexpr LONG kMenuHeight = 19;
constexpr LONG kResizableBorder = 4;  // the sizing frame of a captioned window

// How far the outer rectangle reaches beyond the client area on each side,
// as the amounts to subtract from left/top and add to right/bottom.
inline RECT FrameFor(DWORD style, BOOL hasMenu) {
  LONG border = 0;
  if (style & (WS_THICKFRAME | WS_DLGFRAME)) border += 2;  // the raised outer edge
  if (style & WS_THICKFRAME) border += 1;                  // the sizing band
  if (style & (WS_BORDER | WS_DLGFRAME)) border += 1;      // the line round the client
  LONG top = border;
  if ((style & WS_CAPTION) == WS_CAPTION) top += kCaptionHeight;
  if (hasMenu) top += kMenuHeight;
  RECT frame = {border, top, border, border};
  return frame;
}

inline void GrowByFrame(RECT* rect, DWORD style, BOOL hasMenu) {
  RECT frame = FrameFor(style, hasMenu);
  rect->left -= frame.left;
  rect->top -= frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
}

// A window that can be resized, and every window that is neither a pop-up
// nor a child, is made no larger than the platform's largest tracking size:
// the screen plus a sizing frame on each side and four pixels more. An
// adjusted 800 x 600 overlapped window on an 800 x 600 screen is therefore
// shorter than asked, and its client area with it.
inline void ClampToLargestTrackingSize(DWORD style, int screenWidth, int screenHeight, int* width,
                                       int* height) {
  if (!(style & WS_THICKFRAME) && (style & (WS_POPUP | WS_CHILD))) return;
  const int largestWidth = screenWidth + 4 + 2 * kResizableBorder;
  const int largestHeight = screenHeight + 4 + 2 * kResizableBorder;
  if (*width > largestWidth) *width = largestWidth;
  if (*height > largestHeight) *height = largestHeight;
}

}  // namespace win32_frame

#endif
