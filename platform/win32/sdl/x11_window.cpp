/*
 * Reaches past SDL to the X window behind an SDL window. SetFullscreenState gets that window and
 * its connection through XWindowOf and does nothing where SDL does not run on X. For a mapped
 * window it then sends a request to the root window; for one not yet mapped it rewrites the state
 * property itself. WindowManagerRuns rests on WindowProperty, which turns a missing property, or
 * one of another shape, into None.
 */
#include "x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <vector>

namespace win32_sdl {

bool XWindowOf(SDL_Window* window, Display** display, Window* xWindow) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the record the caller was built with, so it
  // must be filled in before the query.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  *display = info.info.x11.display;
  *xWindow = info.info.x11.window;
  return true;
}

Window WindowProperty(Display* display, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Window value = None;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    // Xlib delivers format 32 items as C longs, eight bytes each on 64-bit Linux, which is why the
    // data can be read as a Window.
    if (format == 32 && count == 1) value = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  return value;
}

bool WindowManagerRuns(Display* display) {
  return WindowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK") != None;
}

void SetFullscreenState(SDL_Window* window, bool fullscreen, bool mapped) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!XWindowOf(window, &display, &xWindow)) return;
  Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (mapped) {
    // The window manager's protocol for a mapped window (EWMH _NET_WM_STATE).
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = xWindow;
    request.xclient.message_type = state;
    request.xclient.format = 32;
    request.xclient.data.l[0] = fullscreen ? 1 : 0;  // add or remove
    request.xclient.data.l[1] = static_cast<long>(full);
    request.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    return;
  }
  // Before mapping, the state is a property the window manager reads; SDL
  // has put its own states there (above other windows, for one).
  std::vector<Atom> states;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, xWindow, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      // Leaving the full-screen atom out here keeps the push below from listing it twice, and
      // takes it away when fullscreen is false, while the other states stay.
      if (atoms[i] != full) states.push_back(atoms[i]);
    }
    XFree(data);
  }
  if (fullscreen) states.push_back(full);
  XChangeProperty(display, xWindow, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()),
                  static_cast<int>(states.size()));
  XFlush(display);
}

}  // namespace win32_sdl
