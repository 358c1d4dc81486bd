// The SDL window behind a window record. X11 fixes a window's visual when it
// is made, so an OpenGL window is only made once its pixel format is known.
#include "window_table.h"

#include "shared/window_frame.h"

namespace win32_sdl {

bool RealiseNativeWindow(WindowRecord* record, bool withGl) {
  if (record->native != nullptr) {
    if (record->nativeHasGl || !withGl) return true;
    DestroyNativeWindow(record);  // shown before its pixel format was set
  }
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (withGl) flags |= SDL_WINDOW_OPENGL;
  if ((record->style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  if (record->style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  if (record->fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN;
  } else if (record->exStyle & WS_EX_TOPMOST) {
    flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  }
  RECT frame = win32_frame::FrameFor(record->style, FALSE);
  int width = record->clientWidth > 0 ? record->clientWidth : 1;
  int height = record->clientHeight > 0 ? record->clientHeight : 1;
  if (record->fullscreen) {
    width = record->fullscreenMode.w;
    height = record->fullscreenMode.h;
  }
  record->native = SDL_CreateWindow(record->title.c_str(), record->x + frame.left,
                                    record->y + frame.top, width, height, flags);
  if (record->native == nullptr) return false;
  record->nativeHasGl = withGl;
  if (record->fullscreen) SDL_SetWindowDisplayMode(record->native, &record->fullscreenMode);
  ApplyCursorVisibility();
  if (record->shown) SDL_ShowWindow(record->native);
  return true;
}

void DestroyNativeWindow(WindowRecord* record) {
  if (record->native == nullptr) return;
  SDL_DestroyWindow(record->native);
  record->native = nullptr;
  record->nativeHasGl = false;
}

}  // namespace win32_sdl
