/* Counts OpenGL contexts and texture names of a running program for the
 * end-to-end cases: loaded with LD_PRELOAD (for the program's own
 * glGenTextures) and named by SDL_OPENGL_LIBRARY (so that SDL takes its GLX
 * context calls from here rather than straight from libGL). After every
 * change it rewrites the file named by POMREL_GL_COUNT_FILE with lines
 *   created N / destroyed N / live N / most_live N / names N / most_names N /
 *   untracked N / generations N
 * where names counts the texture names generated and not deleted in the
 * contexts still alive, and generations the calls of glGenTextures. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_CONTEXTS 64

/* One slot of the table. A NULL context marks it free, and names is the net count of textures
   generated minus deleted while that context was current. */
struct Counted {
  GLXContext context;
  long names;
};

/* Guards the table and all the counters below. The wrappers call the real GL function before
   taking it, so it covers only the bookkeeping. */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static struct Counted live[MAX_CONTEXTS];
static long created, destroyed, liveCount, mostLive, mostNames, untracked, generations;

/* RTLD_NEXT finds the definition that follows this library in the search order; calling the plain
   name from a wrapper would recurse into the wrapper. A missing function aborts, since the callers
   use the result unchecked. */
static void* Real(const char* name) {
  void* function = dlsym(RTLD_NEXT, name);
  if (function == NULL) {
    fprintf(stderr, "gl_counter: no %s\n", name);
    abort();
  }
  return function;
}

static long NamesAlive(void) {
  long names = 0;
  /* Free slots are summed too, which is why a slot's names must be zeroed when its context goes. */
  for (int i = 0; i < MAX_CONTEXTS; ++i) names += live[i].names;
  return names;
}

/* Called with the lock held. */
static void Publish(void) {
  const char* path = getenv("POMREL_GL_COUNT_FILE");
  long names = NamesAlive();
  /* The peaks are updated before the path is tested, so they do not depend on a file being
     written. */
  if (names > mostNames) mostNames = names;
  if (liveCount > mostLive) mostLive = liveCount;
  if (path == NULL) return;
  char temporary[4096];
  /* The counts go to a side file that is then renamed over the real one, so a reader polling the
     path finds either the old set or the new one, not a half-written file. Holding the lock keeps
     two threads from sharing the side file. */
  snprintf(temporary, sizeof temporary, "%s.new", path);
  FILE* out = fopen(temporary, "w");
  if (out == NULL) return;
  fprintf(out,
          "created %ld\ndestroyed %ld\nlive %ld\nmost_live %ld\nnames %ld\nmost_names %ld\n"
          "untracked %ld\ngenerations %ld\n",
          created, destroyed, liveCount, mostLive, names, mostNames, untracked, generations);
  fclose(out);
  rename(temporary, path);
}

static void Track(GLXContext context) {
  if (context == NULL) return;
  pthread_mutex_lock(&lock);
  ++created;
  int slot = -1;
  for (int i = 0; i < MAX_CONTEXTS && slot < 0; ++i) {
    if (live[i].context == NULL) slot = i;
  }
  if (slot >= 0) {
    live[slot].context = context;
    live[slot].names = 0;
    ++liveCount;
  } else {
    /* With all 64 slots taken, a further context raises created and untracked but not live, and
       its textures are left out of names. */
    ++untracked;
  }
  Publish();
  pthread_mutex_unlock(&lock);
}

static struct Counted* Find(GLXContext context) {
  for (int i = 0; i < MAX_CONTEXTS; ++i) {
    /* The NULL test matters because free slots hold NULL: without it, a call made with no current
       context would be booked to a free slot. */
    if (context != NULL && live[i].context == context) return &live[i];
  }
  return NULL;
}

GLXContext glXCreateContext(Display* display, XVisualInfo* visual, GLXContext share, Bool direct) {
  typedef GLXContext (*Fn)(Display*, XVisualInfo*, GLXContext, Bool);
  static Fn real;
  if (real == NULL) real = (Fn)Real("glXCreateContext");
  GLXContext context = real(display, visual, share, direct);
  Track(context);
  return context;
}

GLXContext glXCreateNewContext(Display* display, GLXFBConfig config, int type, GLXContext share,
                               Bool direct) {
  typedef GLXContext (*Fn)(Display*, GLXFBConfig, int, GLXContext, Bool);
  static Fn real;
  if (real == NULL) real = (Fn)Real("glXCreateNewContext");
  GLXContext context = real(display, config, type, share, direct);
  Track(context);
  return context;
}

typedef GLXContext (*CreateWithAttributes)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
/* Set by Lookup before it hands out the wrapper below, which calls it without a check. */
static CreateWithAttributes realCreateWithAttributes;

static GLXContext CountedCreateWithAttributes(Display* display, GLXFBConfig config,
                                              GLXContext share, Bool direct,
                                              const int* attributes) {
  GLXContext context = realCreateWithAttributes(display, config, share, direct, attributes);
  Track(context);
  return context;
}

void glXDestroyContext(Display* display, GLXContext context) {
  typedef void (*Fn)(Display*, GLXContext);
  static Fn real;
  if (real == NULL) real = (Fn)Real("glXDestroyContext");
  real(display, context);
  pthread_mutex_lock(&lock);
  /* Counts each call, even for a context that has no slot; live falls only when a slot is freed. */
  ++destroyed;
  struct Counted* counted = Find(context);
  if (counted != NULL) {
    counted->context = NULL;
    counted->names = 0;
    --liveCount;
  }
  Publish();
  pthread_mutex_unlock(&lock);
}

void glGenTextures(GLsizei count, GLuint* names) {
  typedef void (*Fn)(GLsizei, GLuint*);
  static Fn real;
  if (real == NULL) real = (Fn)Real("glGenTextures");
  real(count, names);
  pthread_mutex_lock(&lock);
  /* Counts calls, not textures: one call for 3 names adds 1 here and 3 to the current context's
     names. */
  ++generations;
  struct Counted* counted = Find(glXGetCurrentContext());
  if (counted != NULL) counted->names += count;
  Publish();
  pthread_mutex_unlock(&lock);
}

void glDeleteTextures(GLsizei count, const GLuint* names) {
  typedef void (*Fn)(GLsizei, const GLuint*);
  static Fn real;
  if (real == NULL) real = (Fn)Real("glDeleteTextures");
  real(count, names);
  pthread_mutex_lock(&lock);
  struct Counted* counted = Find(glXGetCurrentContext());
  /* The deletion is booked to the context current now. If 3 names were generated under another
     context sharing its textures, the slots read 3 and -3 and their sum is still 0. */
  if (counted != NULL) counted->names -= count;
  Publish();
  pthread_mutex_unlock(&lock);
}

/* SDL takes its GLX entry points by name from glXGetProcAddressARB. */
typedef void (*AnyFunction)(void);

/* Asks the real lookup first, so a function the driver lacks still comes back as NULL. Names
   counted here are answered with the wrappers, and other names get the driver's own pointer. */
static AnyFunction Lookup(const char* lookupName, const GLubyte* name) {
  typedef AnyFunction (*Fn)(const GLubyte*);
  Fn real = (Fn)Real(lookupName);
  AnyFunction function = real(name);
  const char* asked = (const char*)name;
  if (function == NULL) return NULL;
  if (strcmp(asked, "glXCreateContextAttribsARB") == 0) {
    /* This entry point is an extension reached through the lookup, so the pointer found here is
       kept for the wrapper. The wrappers returned below find their real functions themselves
       through Real. */
    realCreateWithAttributes = (CreateWithAttributes)function;
    return (AnyFunction)CountedCreateWithAttributes;
  }
  if (strcmp(asked, "glXCreateContext") == 0) return (AnyFunction)glXCreateContext;
  if (strcmp(asked, "glXCreateNewContext") == 0) return (AnyFunction)glXCreateNewContext;
  if (strcmp(asked, "glXDestroyContext") == 0) return (AnyFunction)glXDestroyContext;
  if (strcmp(asked, "glGenTextures") == 0) return (AnyFunction)glGenTextures;
  if (strcmp(asked, "glDeleteTextures") == 0) return (AnyFunction)glDeleteTextures;
  return function;
}

AnyFunction glXGetProcAddressARB(const GLubyte* name) {
  return Lookup("glXGetProcAddressARB", name);
}
AnyFunction glXGetProcAddress(const GLubyte* name) { return Lookup("glXGetProcAddress", name); }
