// Message boxes on SDL2's message box.
//
// The box is modal: SDL runs its own event loop until it is dismissed. Where
// no display can be opened the box is written to standard error as
// "caption: text". A test build (POMREL_TEST_SEAMS) lets a hook take every
// box instead.
#include "sdl_backend.h"

#include <cstdio>
#include <cstdlib>

#include "message_box_window.h"

#ifdef POMREL_TEST_SEAMS
#include "testing/message_box_hook.h"

namespace {
MessageBoxHook installedHook = nullptr;
}  // namespace

extern "C" void SetMessageBoxHook(MessageBoxHook hook) { installedHook = hook; }
#endif

namespace {

Uint32 SdlFlagsFor(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

namespace win32_backend {

int ShowMessageBox(const char* text, const char* caption, UINT type) {
#ifdef POMREL_TEST_SEAMS
  if (installedHook != nullptr) return installedHook(text, caption, type);
#endif

  SDL_MessageBoxButtonData ok = {};
  ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  ok.buttonid = IDOK;
  ok.text = "OK";
  SDL_MessageBoxData box = {};
  box.flags = SdlFlagsFor(type);
  box.title = caption;
  box.message = text;
  box.numbuttons = 1;
  box.buttons = &ok;
  int pressed = 0;
  bool shown = false;
  if (std::getenv("DISPLAY") != nullptr) {
    win32_sdl::BoxWindow window(caption, (type & (MB_TOPMOST | MB_SYSTEMMODAL)) != 0,
                                win32_sdl::ShownXWindow());
    shown = SDL_ShowMessageBox(&box, &pressed) == 0;
  }
  if (!shown) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
  }
  return IDOK;
}

}  // namespace win32_backend
