// Keyboard focus for message boxes. A box must take the keyboard the moment it
// appears, as on the real platform, so that Return or Escape dismisses it;
// without a window manager nothing gives SDL's box the focus. While a box is
// up, a helper thread with its own X connection looks for the new top-level
// window with the box's caption and focuses it once. It also gives the box the
// plain WM_NAME title that SDL leaves out, so that tools find it by caption,
// and moves it onto the screen where SDL put it outside. When the box is
// gone the keyboard goes back to the window that had it.
#include "message_box_focus.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "x11_errors.h"

namespace win32_sdl {
namespace {

std::vector<Window> TopLevelWindows(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    windows.assign(children, children + count);
    if (children != nullptr) XFree(children);
  }
  return windows;
}

// SDL names its box through _NET_WM_NAME only.
std::string WindowName(Display* display, Window window) {
  Atom property = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (format == 8) name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

bool IsShownBox(Display* display, Window window, const std::string& caption) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  return attributes.map_state == IsViewable && WindowName(display, window) == caption;
}

// SDL places a box by the screen's size as it was when SDL started, which a
// mode change has made smaller since: a box outside the screen is moved to
// where SDL would have put it on the screen as it is (centred, a third down).
void KeepOnScreen(Display* display, Window window) {
  XWindowAttributes box;
  if (XGetWindowAttributes(display, window, &box) == 0) return;
  int screenWidth = DisplayWidth(display, DefaultScreen(display));
  int screenHeight = DisplayHeight(display, DefaultScreen(display));
  if (box.x >= 0 && box.y >= 0 && box.x + box.width <= screenWidth &&
      box.y + box.height <= screenHeight) {
    return;
  }
  XMoveWindow(display, window, std::max(0, (screenWidth - box.width) / 2),
              std::max(0, (screenHeight - box.height) / 3));
}

}  // namespace

struct BoxFocus::Watch {
  Display* display = nullptr;
  std::vector<Window> before;
  std::string caption;
  std::atomic<bool> done{false};
  Window previousFocus = None;  // given back when the box is gone
  bool focused = false;
  std::thread thread;
};

BoxFocus::BoxFocus(const char* caption) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  watch = new Watch;
  watch->display = display;
  watch->caption = caption;
  watch->before = TopLevelWindows(display);
  IgnoreErrorsOn(display);  // windows may vanish while the helper looks at them
  Watch* w = watch;
  watch->thread = std::thread([w] {
    while (!w->done) {
      for (Window window : TopLevelWindows(w->display)) {
        if (std::find(w->before.begin(), w->before.end(), window) != w->before.end()) continue;
        if (!IsShownBox(w->display, window, w->caption)) continue;
        int revert = 0;
        XGetInputFocus(w->display, &w->previousFocus, &revert);
        XStoreName(w->display, window, w->caption.c_str());  // findable by its title too
        KeepOnScreen(w->display, window);
        XRaiseWindow(w->display, window);
        XSetInputFocus(w->display, window, RevertToPointerRoot, CurrentTime);
        XSync(w->display, False);
        w->focused = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

BoxFocus::~BoxFocus() {
  if (watch == nullptr) return;
  watch->done = true;
  watch->thread.join();
  if (watch->focused && watch->previousFocus != None && watch->previousFocus != PointerRoot) {
    XSetInputFocus(watch->display, watch->previousFocus, RevertToPointerRoot, CurrentTime);
    XSync(watch->display, False);
  }
  XSync(watch->display, False);
  StopIgnoringErrorsOn(watch->display);
  XCloseDisplay(watch->display);
  delete watch;
}

}  // namespace win32_sdl
