/* Holds a program in XOpenDisplay until the file HELD_DISPLAY_RELEASE_FILE
 * names exists (looked for every 50 ms): the program has started and done
 * what it does before main, but has not yet reached its display, nor
 * changed the screen. Only the process it was loaded into is held, not the
 * processes that one forks. Loaded with LD_PRELOAD; it takes the calls made
 * through the program's own link to Xlib. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct _XDisplay Display;
typedef Display* (*OpenDisplay)(const char*);

static pid_t heldProcess;

__attribute__((constructor)) static void RememberProcess(void) { heldProcess = getpid(); }

Display* XOpenDisplay(const char* name) {
  const char* releaseFile = getenv("HELD_DISPLAY_RELEASE_FILE");
  if (releaseFile != NULL && getpid() == heldProcess) {
    const struct timespec pause = {0, 50 * 1000 * 1000};
    while (access(releaseFile, F_OK) != 0) nanosleep(&pause, NULL);
  }
  OpenDisplay real = (OpenDisplay)dlsym(RTLD_NEXT, "XOpenDisplay");
  return real(name);
}
