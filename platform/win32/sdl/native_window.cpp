// The SDL window behind a window record. X11 fixes a window's visual when it
// is made, so an OpenGL window is only made once its pixel format is known;
// a window shown before that gets a plain one, replaced when the format comes.
#include "sdl_backend.h"

#include <X11/Xlib.h>

#include "core/frame.h"
#include "x11_errors.h"
#include "x11_window.h"

namespace win32_sdl {
namespace {

// OpenGL's attributes for the window about to be made with this format.
void ApplyPixelFormat(const win32_core::PixelFormat& format) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencil);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, format.accumRed);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, format.accumGreen);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, format.accumBlue);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, format.accumAlpha);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

void DestroyNative(NativeWindow* native) {
  if (native->window == nullptr) return;
  // SDL hides a window it still takes as shown before destroying it: it asks
  // X whether the window is mapped and waits for its UnmapNotify. For a
  // window destroyed from outside X has no answer, SDL then reads an answer
  // it never got, and may wait for ever. The wait is given its event.
  Display* display = nullptr;
  ::Window xWindow = 0;
  if (native->goneFromOutside && XWindowOf(native->window, &display, &xWindow)) {
    XEvent unmapped = {};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = display;
    unmapped.xunmap.event = xWindow;
    unmapped.xunmap.window = xWindow;
    XPutBackEvent(display, &unmapped);
  }
  SDL_DestroyWindow(native->window);
  *native = NativeWindow();
}

// The window record whose native window matches, or null.
template <typename Matches>
win32_core::Window* FindByNative(const Matches& matches) {
  struct Search {
    const Matches* matches;
    win32_core::Window* found;
  } search = {&matches, nullptr};
  win32_core::ForEachWindow(
      [](win32_core::Window* window, void* context) {
        Search* s = static_cast<Search*>(context);
        NativeWindow* native = NativeOf(window);
        if (s->found == nullptr && native->window != nullptr && (*s->matches)(*native)) {
          s->found = window;
        }
      },
      &search);
  return search.found;
}

}  // namespace

win32_core::Window* FindWindowByNativeId(Uint32 windowId) {
  return FindByNative([windowId](const NativeWindow& native) {
    return SDL_GetWindowID(native.window) == windowId;
  });
}

win32_core::Window* FindWindowByXWindow(unsigned long xWindow) {
  return FindByNative([xWindow](const NativeWindow& native) { return native.xWindow == xWindow; });
}

unsigned long ShownXWindow() {
  unsigned long shown = 0;
  win32_core::ForEachWindow(
      [](win32_core::Window* window, void* context) {
        NativeWindow* native = NativeOf(window);
        if (native->window != nullptr && native->shown && !native->goneFromOutside &&
            native->xWindow != 0) {
          *static_cast<unsigned long*>(context) = native->xWindow;
        }
      },
      &shown);
  return shown;
}

win32_core::Window* WindowWithKeyboard() {
  struct Search {
    Display* display;
    ::Window focus;
    win32_core::Window* found;
  } search = {nullptr, 0, nullptr};
  win32_core::ForEachWindow(
      [](win32_core::Window* window, void* context) {
        Search* s = static_cast<Search*>(context);
        NativeWindow* native = NativeOf(window);
        Display* display = nullptr;
        ::Window xWindow = 0;
        if (s->found != nullptr || !XWindowOf(native->window, &display, &xWindow)) return;
        if (s->display == nullptr) {
          s->display = display;
          int revert = 0;
          XGetInputFocus(s->display, &s->focus, &revert);
        }
        if (xWindow == s->focus) s->found = window;
      },
      &search);
  return search.found;
}

}  // namespace win32_sdl

using namespace win32_sdl;

namespace win32_backend {

void AttachWindow(win32_core::Window* window) { window->native = new NativeWindow; }

void ReleaseWindow(win32_core::Window* window) {
  NativeWindow* native = NativeOf(window);
  if (native == nullptr) return;
  DestroyNative(native);
  delete native;
  window->native = nullptr;
}

bool RealiseWindow(win32_core::Window* window, const win32_core::PixelFormat* format) {
  NativeWindow* native = NativeOf(window);
  if (native->window != nullptr) {
    if (native->hasGl || format == nullptr) return true;
    DestroyNative(native);  // shown before its pixel format was set
  }
  if (format != nullptr) ApplyPixelFormat(*format);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (format != nullptr) flags |= SDL_WINDOW_OPENGL;
  if ((window->style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  if (window->style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  if (window->exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  RECT frame = win32_frame::FrameFor(window->style, FALSE);
  int width = window->clientWidth > 0 ? window->clientWidth : 1;
  int height = window->clientHeight > 0 ? window->clientHeight : 1;
  native->window = SDL_CreateWindow(window->title.c_str(), window->x + frame.left,
                                    window->y + frame.top, width, height, flags);
  if (native->window == nullptr) return false;
  native->hasGl = format != nullptr;
  Display* display = nullptr;
  ::Window xWindow = 0;
  if (XWindowOf(native->window, &display, &xWindow)) {
    native->xWindow = xWindow;
    IgnoreErrorsAbout(xWindow);
    // A window manager draws the frame of a window with a caption in place
    // of the platform's, and puts the frame's corner where the window is
    // placed: there the window goes by its outer corner, not its client's.
    if ((window->style & WS_CAPTION) == WS_CAPTION && WindowManagerRuns(display)) {
      SDL_SetWindowPosition(native->window, window->x, window->y);
    }
    // What another window (a message box) uncovers is cleared by the server
    // until the program draws there again, not left showing that window.
    XSetWindowBackground(display, xWindow, BlackPixel(display, DefaultScreen(display)));
  }
  // The screen already has the full-screen window's size: the window covers
  // it by its own size and place, and a window manager is asked to keep it
  // over everything else. SDL's own full-screen windows would change the
  // screen themselves, and back whenever they are destroyed.
  native->fullscreen = window->fullscreen;
  if (window->fullscreen) SetFullscreenState(native->window, true, false);
  ApplyPointerVisibility();
  UpdateNativeWindow(window);
  return true;
}

// Brings the SDL window to the record's state, doing only what changed.
void UpdateNativeWindow(win32_core::Window* window) {
  NativeWindow* native = NativeOf(window);
  if (native == nullptr || native->window == nullptr) return;
  if (native->fullscreen && !window->fullscreen) {
    SetFullscreenState(native->window, false, native->shown);
    native->fullscreen = false;
  }
  if (!window->shown) {
    if (native->shown) SDL_HideWindow(native->window);
    native->shown = false;
    return;
  }
  if (!native->shown) {
    SDL_ShowWindow(native->window);
    native->shown = true;
  }
  if (window->minimized) {
    if (!native->minimized) SDL_MinimizeWindow(native->window);
  } else if (window->maximized) {
    if (!native->maximized) SDL_MaximizeWindow(native->window);
  } else if (native->minimized || native->maximized) {
    SDL_RestoreWindow(native->window);
  }
  if (!window->minimized && !native->minimized) SDL_RaiseWindow(native->window);
  native->minimized = window->minimized;
  native->maximized = window->maximized;
}

}  // namespace win32_backend
