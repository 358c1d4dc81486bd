/* Preloaded into the real program by the end-to-end tests: records every
 * message box SDL is asked to show, then shows it. Each box becomes one line
 * "caption<TAB>icon<TAB>text" in the file POMREL_BOX_RECORD names, with the
 * icon as "warning", "error" or "information" and line breaks in the text
 * written as \n, so that a test sees what the program showed without the
 * program knowing it is watched. */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef int (*ShowMessageBoxFn)(const SDL_MessageBoxData*, int*);

static const char* IconOf(Uint32 flags) {
  if (flags & SDL_MESSAGEBOX_ERROR) return "error";
  if (flags & SDL_MESSAGEBOX_WARNING) return "warning";
  return "information";
}

static void Record(const SDL_MessageBoxData* box) {
  const char* path = getenv("POMREL_BOX_RECORD");
  if (path == NULL || *path == '\0') return;
  FILE* record = fopen(path, "a");
  if (record == NULL) return;
  fprintf(record, "%s\t%s\t", box->title != NULL ? box->title : "", IconOf(box->flags));
  for (const char* c = box->message != NULL ? box->message : ""; *c != '\0'; ++c) {
    if (*c == '\n') {
      fputs("\\n", record);
    } else {
      fputc(*c, record);
    }
  }
  fputc('\n', record);
  fclose(record);
}

int SDL_ShowMessageBox(const SDL_MessageBoxData* box, int* pressed) {
  static ShowMessageBoxFn real = NULL;
  if (real == NULL) real = (ShowMessageBoxFn)dlsym(RTLD_NEXT, "SDL_ShowMessageBox");
  Record(box);
  return real != NULL ? real(box, pressed) : -1;
}
