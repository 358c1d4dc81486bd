// The display's modes on X: the desktop's mode as it was when the display was
// first opened, the sizes XRandR offers, and the switch between them. SDL
// keeps its own idea of the desktop from its start and changes the screen
// only for its own full-screen windows, so the size is set here, on a
// connection of the backend's own, at the moment the platform changes it.
#include "screen_size.h"

#include <X11/extensions/Xrandr.h>

#include <vector>

#include "display_guard.h"
#include "sdl_backend.h"
#include "x11_errors.h"

namespace win32_sdl {
namespace {

struct Screen {
  bool looked = false;
  Display* display = nullptr;  // null without X: the desktop alone, from SDL
  bool randr = false;
  ScreenSize desktop;
  int desktopBitsPerPixel = 0;
};
Screen screen;

// The bits a pixel of the screen's own depth takes in memory.
int BitsPerPixelOfDepth(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = depth;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  return bits;
}

template <typename Visit>
bool WithScreenConfig(Display* display, const Visit& visit) {
  XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display));
  if (config == nullptr) return false;
  bool result = visit(config);
  XRRFreeScreenConfigInfo(config);
  return result;
}

const Screen& LookAtScreen() {
  if (screen.looked) return screen;
  screen.looked = true;
  screen.display = XOpenDisplay(nullptr);
  if (screen.display == nullptr) {
    SDL_DisplayMode desktop = {};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      screen.desktop.width = desktop.w;
      screen.desktop.height = desktop.h;
      screen.desktopBitsPerPixel = static_cast<int>(SDL_BYTESPERPIXEL(desktop.format)) * 8;
    }
    return screen;
  }
  Display* display = screen.display;
  IgnoreErrorsOn(display);
  screen.desktop.width = DisplayWidth(display, DefaultScreen(display));
  screen.desktop.height = DisplayHeight(display, DefaultScreen(display));
  screen.desktopBitsPerPixel =
      BitsPerPixelOfDepth(display, DefaultDepth(display, DefaultScreen(display)));
  int eventBase = 0, errorBase = 0;
  screen.randr = XRRQueryExtension(display, &eventBase, &errorBase) &&
                 WithScreenConfig(display, [](XRRScreenConfiguration* config) {
                   screen.desktop.rate = XRRConfigCurrentRate(config);
                   return true;
                 });
  return screen;
}

std::vector<ScreenSize> OfferedSizes(Display* display) {
  std::vector<ScreenSize> sizes;
  WithScreenConfig(display, [&sizes](XRRScreenConfiguration* config) {
    int count = 0;
    XRRScreenSize* offered = XRRConfigSizes(config, &count);
    for (int i = 0; i < count; ++i) sizes.push_back({offered[i].width, offered[i].height, 0});
    return true;
  });
  return sizes;
}

}  // namespace

bool SetScreenSize(Display* display, const ScreenSize& size) {
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;
  bool set = WithScreenConfig(display, [&](XRRScreenConfiguration* config) {
    int count = 0;
    XRRScreenSize* offered = XRRConfigSizes(config, &count);
    for (int i = 0; i < count; ++i) {
      if (offered[i].width != size.width || offered[i].height != size.height) continue;
      Rotation rotation = 0;
      XRRConfigCurrentConfiguration(config, &rotation);
      Window root = DefaultRootWindow(display);
      Status status = size.rate != 0
                          ? XRRSetScreenConfigAndRate(display, config, root, i, rotation, size.rate,
                                                      CurrentTime)
                          : XRRSetScreenConfig(display, config, root, i, rotation, CurrentTime);
      return status == RRSetConfigSuccess;
    }
    return false;
  });
  XSync(display, False);
  return set;
}

}  // namespace win32_sdl

namespace win32_backend {

void DesktopMode(int* width, int* height, int* bitsPerPixel) {
  const win32_sdl::Screen& screen = win32_sdl::LookAtScreen();
  *width = screen.desktop.width;
  *height = screen.desktop.height;
  *bitsPerPixel = screen.desktopBitsPerPixel;
}

std::vector<DisplaySize> DisplaySizes() {
  const win32_sdl::Screen& screen = win32_sdl::LookAtScreen();
  std::vector<DisplaySize> sizes;
  if (!screen.randr) {
    sizes.push_back({screen.desktop.width, screen.desktop.height});
    return sizes;
  }
  for (const win32_sdl::ScreenSize& size : win32_sdl::OfferedSizes(screen.display)) {
    sizes.push_back({size.width, size.height});
  }
  return sizes;
}

bool SwitchDisplaySize(int width, int height) {
  const win32_sdl::Screen& screen = win32_sdl::LookAtScreen();
  bool toDesktop = width == screen.desktop.width && height == screen.desktop.height;
  if (!screen.randr) return toDesktop;
  if (toDesktop) {
    bool restored = win32_sdl::SetScreenSize(screen.display, screen.desktop);
    win32_sdl::TellDisplayGuard(false, DisplayString(screen.display));
    return restored;
  }
  // The guard knows of the change before it is made, so that an end in the
  // middle of it still gets the desktop back.
  win32_sdl::TellDisplayGuard(true, DisplayString(screen.display), screen.desktop);
  return win32_sdl::SetScreenSize(screen.display, {width, height, 0});
}

}  // namespace win32_backend
