/*
 * Drives and inspects a real X display for tests. Window search, focus and keys go through shell
 * commands, while close requests, pixels, the cursor and the screen size go through Xlib. Each
 * Xlib helper opens its own connection and closes it before returning, so no display state is
 * shared between calls. A display that cannot be opened gives false.
 */
#include "x11_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window_search.h"

namespace x11_input {

// The lambda holds its own copy of the command, because the thread may still need it after the
// caller's string is gone.
BackgroundCommand::BackgroundCommand(const std::string& command)
    : thread([command] { (void)std::system(command.c_str()); }) {}

BackgroundCommand::~BackgroundCommand() { thread.join(); }

unsigned long FindWindow(const std::string& title) {
  std::FILE* output = popen(WindowSearchCommand(title).c_str(), "r");
  if (output == nullptr) return 0;
  // An empty line parses as 0, so a search that runs out gives the same result as no output.
  unsigned long window = 0;
  char line[64];
  while (std::fgets(line, sizeof line, output) != nullptr) window = std::strtoul(line, nullptr, 10);
  pclose(output);
  return window;
}

bool Xdotool(const std::string& arguments) {
  std::string command = "xdotool " + arguments;
  return std::system(command.c_str()) == 0;
}

// The keys go to whatever has the focus, so --sync waits for the focus change before typing
// starts.
bool PressKeys(unsigned long window, const std::string& keys) {
  std::string id = std::to_string(window);
  return Xdotool("windowfocus --sync " + id + " key --delay 30 " + keys);
}

bool SendCloseRequest(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

namespace {

// Scales one channel to 0..255 by its mask. For mask 0xF800 the shift is 11 and the maximum 31, so
// a field of 16 gives 16 * 255 / 31 = 131. A zero mask must return early, or the search for its
// lowest set bit would never end.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  unsigned long maximum = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

bool ReadPixel(unsigned long window, int x, int y, unsigned char rgb[3]) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  bool read = image != nullptr;
  if (read) {
    unsigned long pixel = XGetPixel(image, 0, 0);
    rgb[0] = Channel(pixel, image->red_mask);
    rgb[1] = Channel(pixel, image->green_mask);
    rgb[2] = Channel(pixel, image->blue_mask);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return read;
}

bool CursorIsVisible() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool visible = false;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image != nullptr) {
    for (int i = 0; i < image->width * image->height && !visible; ++i) {
      visible = (image->pixels[i] >> 24) != 0;  // ARGB
    }
    XFree(image);
  }
  XCloseDisplay(display);
  return visible;
}

bool ScreenSize(int* width, int* height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  *width = DisplayWidth(display, DefaultScreen(display));
  *height = DisplayHeight(display, DefaultScreen(display));
  XCloseDisplay(display);
  return true;
}

}  // namespace x11_input
