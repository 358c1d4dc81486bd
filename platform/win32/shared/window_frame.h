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

inline void GrowByFrame(RECT* rect, DWORD style, BOOL hasMenu) {
  RECT frame = FrameFor(style, hasMenu);
  rect->left -= frame.left;
  rect->top -= frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
}

}  // namespace win32_frame

#endif
