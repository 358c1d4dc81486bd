// The fixed window frame both platform backends use: the border and caption
// that a decorated window adds around its client area.
#ifndef POMREL_PLATFORM_WINDOW_FRAME_H
#define POMREL_PLATFORM_WINDOW_FRAME_H

#include <windows.h>

namespace win32_frame {

constexpr LONG kResizableBorder = 4;
constexpr LONG kThinBorder = 1;
constexpr LONG kCaptionHeight = 20;
constexpr LONG kMenuHeight = 20;

// How far the outer rectangle reaches beyond the client area on each side,
// as the amounts to subtract from left/top and add to right/bottom.
inline RECT FrameFor(DWORD style, BOOL hasMenu) {
  LONG border = 0;
  if (style & WS_THICKFRAME) {
    border = kResizableBorder;
  } else if (style & WS_BORDER) {
    border = kThinBorder;
  }
  LONG top = border;
  if ((style & WS_CAPTION) == WS_CAPTION) top += kCaptionHeight;
  if (hasMenu) top += kMenuHeight;
  RECT frame = {border, top, border, border};
  return frame;
}

// A window that can be resized, and every window that is neither a pop-up
// nor a child, is made no larger than the platform's largest tracking size:
// the screen plus a resizable border on each side and four pixels more. An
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

inline void GrowByFrame(RECT* rect, DWORD style, BOOL hasMenu) {
  RECT frame = FrameFor(style, hasMenu);
  rect->left -= frame.left;
  rect->top -= frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
}

}  // namespace win32_frame

#endif
