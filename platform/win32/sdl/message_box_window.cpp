// The window of SDL's message box. SDL shows the box from a child process of
// its own and knows nothing of what the platform does with a box: it places
// the box by the screen's size as it was when SDL started, a third down, and
// gives it neither the keyboard (without a window manager nothing does) nor
// a place above a window that a window manager keeps above the others. So
// while the box is up, a helper thread with its own X connection looks for
// the new window with the box's caption and, once it is shown:
//
// - gives it the plain WM_NAME title that SDL leaves out, so that tools find
//   the box by its caption;
// - asks a window manager to keep a topmost box above every other window, as
//   the platform keeps a topmost window above the rest: the full-screen
//   window is topmost too, and would otherwise cover it;
// - centres it on the screen as the screen is now (a full-screen mode has
//   made it smaller since SDL started), frame and all, as the platform
//   centres a box without an owner;
// - raises it and gives it the keyboard.
//
// When the box is gone the keyboard goes back to the program's shown window,
// as the platform activates the program's window again after a box without
// an owner; a program without one gives it back to the window that had it.
// The window that had it is no guide when boxes follow each other: it is
// the box before, going as the next comes.
#include "message_box_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "x11_errors.h"
#include "x11_window.h"

namespace win32_sdl {
namespace {

// The window of the root's that holds this one: a window manager's frame, or
// the window itself where nothing framed it.
Window TopLevelOf(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return window;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) return window;
    window = parent;
  }
}

// A request to the window manager about a window (EWMH), from an application.
void AskWindowManager(Display* display, Window window, const char* request, long first,
                      long second) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, request, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  event.xclient.data.l[3] = 1;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// SDL names its box through _NET_WM_NAME only.
std::string WindowName(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                         False, AnyPropertyType, &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    if (format == 8) name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

bool IsShown(Display* display, Window window) {
  XWindowAttributes attributes;
  return window != None && XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool IsShownBox(Display* display, Window window, const std::string& caption) {
  return IsShown(display, window) && WindowName(display, window) == caption;
}

// A window manager places a frame so that its top left corner lies where
// the box is moved to (the box asks for no other gravity).
void CentreOnScreen(Display* display, Window box) {
  XWindowAttributes outer;
  if (XGetWindowAttributes(display, TopLevelOf(display, box), &outer) == 0) return;
  Window root = 0;
  int x = 0, y = 0;
  unsigned int screenWidth = 0, screenHeight = 0, border = 0, depth = 0;
  if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &screenWidth, &screenHeight,
                   &border, &depth) == 0) {
    return;
  }
  int width = outer.width + 2 * outer.border_width;
  int height = outer.height + 2 * outer.border_width;
  XMoveWindow(display, box, std::max(0, (static_cast<int>(screenWidth) - width) / 2),
              std::max(0, (static_cast<int>(screenHeight) - height) / 2));
}

}  // namespace

struct BoxWindow::Watch {
  Display* display = nullptr;
  std::vector<Window> created;  // windows made on the screen since the box was asked for
  std::string caption;
  bool topmost = false;
  bool windowManager = false;
  Window programWindow = None;   // the program's window that gets the keyboard back
  Window previousFocus = None;   // what had the keyboard before the box
  Window previousActive = None;  // the window manager's active window then
  std::atomic<bool> done{false};
  bool shown = false;
  std::thread thread;

  void Present(Window box) {
    XStoreName(display, box, caption.c_str());
    if (topmost && windowManager) {
      AskWindowManager(display, box, "_NET_WM_STATE", 1,
                       static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False)));
    }
    CentreOnScreen(display, box);
    XRaiseWindow(display, box);
    XSetInputFocus(display, box, RevertToPointerRoot, CurrentTime);
    if (windowManager) AskWindowManager(display, box, "_NET_ACTIVE_WINDOW", 1, CurrentTime);
    XSync(display, False);
    shown = true;
  }

  void GiveKeyboardBack() {
    Window active = previousActive, focus = previousFocus;
    if (IsShown(display, programWindow)) active = focus = programWindow;
    if (windowManager && active != None) {
      AskWindowManager(display, active, "_NET_ACTIVE_WINDOW", 1, CurrentTime);
    }
    if (focus != None && focus != PointerRoot) {
      XSetInputFocus(display, focus, RevertToPointerRoot, CurrentTime);
    }
    XSync(display, False);
  }
};

BoxWindow::BoxWindow(const char* caption, bool topmost, unsigned long programWindow) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  watch = new Watch;
  watch->display = display;
  watch->caption = caption;
  watch->topmost = topmost;
  watch->programWindow = programWindow;
  IgnoreErrorsOn(display);  // windows may vanish while the helper looks at them
  watch->windowManager = WindowManagerRuns(display);
  int revert = 0;
  XGetInputFocus(display, &watch->previousFocus, &revert);
  if (watch->windowManager) {
    watch->previousActive =
        WindowProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
  }
  // SDL makes the box's window on the root, and a window manager frames it
  // later, so the box is among the windows the root is told were made.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  Watch* w = watch;
  watch->thread = std::thread([w] {
    while (!w->done) {
      while (XPending(w->display) > 0) {
        XEvent event;
        XNextEvent(w->display, &event);
        if (event.type == CreateNotify) w->created.push_back(event.xcreatewindow.window);
      }
      for (Window window : w->created) {
        if (!IsShownBox(w->display, window, w->caption)) continue;
        w->Present(window);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

BoxWindow::~BoxWindow() {
  if (watch == nullptr) return;
  watch->done = true;
  watch->thread.join();
  if (watch->shown) watch->GiveKeyboardBack();
  XSync(watch->display, False);
  StopIgnoringErrorsOn(watch->display);
  XCloseDisplay(watch->display);
  delete watch;
}

}  // namespace win32_sdl
