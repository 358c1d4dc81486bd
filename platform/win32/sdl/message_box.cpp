// Message boxes on SDL2's message box.
//
// The box is modal: SDL runs its own event loop until it is dismissed. Where
// no display can be opened the box is written to standard error as
// "caption: text". When POMREL_MESSAGEBOX_LOG names a file, every box is also
// appended to it as one line "caption<TAB>flags<TAB>text" with line breaks
// in the text written as \n, so that a test driving the real program can see
// what it showed.
#include "sdl_backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "message_box_focus.h"
#include "testing/message_box_hook.h"

namespace {

MessageBoxHook installedHook = nullptr;

void AppendToLog(const char* text, const char* caption, UINT type) {
  const char* path = std::getenv("POMREL_MESSAGEBOX_LOG");
  if (path == nullptr || *path == '\0') return;
  std::FILE* log = std::fopen(path, "a");
  if (log == nullptr) return;
  std::string escaped;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n') {
      escaped += "\\n";
    } else {
      escaped += *c;
    }
  }
  std::fprintf(log, "%s\t%u\t%s\n", caption, type, escaped.c_str());
  std::fclose(log);
}

Uint32 SdlFlagsFor(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

extern "C" void SetMessageBoxHook(MessageBoxHook hook) { installedHook = hook; }

namespace win32_backend {

int ShowMessageBox(const char* text, const char* caption, UINT type) {
  AppendToLog(text, caption, type);
  if (installedHook != nullptr) return installedHook(text, caption, type);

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
    win32_sdl::BoxFocus focus(caption);
    shown = SDL_ShowMessageBox(&box, &pressed) == 0;
  }
  if (!shown) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
  }
  return IDOK;
}

}  // namespace win32_backend
