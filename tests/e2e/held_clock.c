/* Holds the wall clock a program sees (CLOCK_REALTIME through clock_gettime,
 * gettimeofday and time) at its first reading until the program receives
 * SIGUSR1, or until the file HELD_CLOCK_RELEASE_FILE names exists (looked for
 * ten times a second; for programs that keep SIGUSR1 for themselves, as
 * Wine does); from then on it runs on at real speed from where it stood.
 * Loaded with LD_PRELOAD. The monotonic clock, and with it every timer and
 * the audio, keeps real time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

typedef int (*ClockGettime)(clockid_t, struct timespec*);

static pthread_once_t once = PTHREAD_ONCE_INIT;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static ClockGettime realClockGettime;
static volatile sig_atomic_t releaseAsked;
static int held = 1;
/* The clock seen is heldAt while held, and heldAt + (real - releasedAt) after. */
static long double heldAt;
static long double releasedAt;

static long double Seconds(const struct timespec* t) { return t->tv_sec + t->tv_nsec / 1e9L; }

static void AskRelease(int signal) {
  (void)signal;
  releaseAsked = 1;
}

static const char* releaseFile;
static long double releaseLookedAt;

/* Called with the lock held. */
static void LookForReleaseFile(void) {
  if (releaseFile == NULL || !held) return;
  struct timespec now;
  realClockGettime(CLOCK_MONOTONIC, &now);
  if (Seconds(&now) - releaseLookedAt < 0.1L) return;
  releaseLookedAt = Seconds(&now);
  if (access(releaseFile, F_OK) == 0) releaseAsked = 1;
}

static void Start(void) {
  releaseFile = getenv("HELD_CLOCK_RELEASE_FILE");
  realClockGettime = (ClockGettime)dlsym(RTLD_NEXT, "clock_gettime");
  struct timespec now;
  realClockGettime(CLOCK_REALTIME, &now);
  heldAt = Seconds(&now);
}

__attribute__((constructor)) static void InstallSignal(void) {
  struct sigaction action = {0};
  action.sa_handler = AskRelease;
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, NULL);
}

int clock_gettime(clockid_t clock, struct timespec* result) {
  pthread_once(&once, Start);
  int status = realClockGettime(clock, result);
  if (status != 0 || (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE)) return status;
  long double real = Seconds(result);
  pthread_mutex_lock(&lock);
  LookForReleaseFile();
  if (releaseAsked && held) {
    releasedAt = real;
    held = 0;
  }
  long double seen = held ? heldAt : heldAt + (real - releasedAt);
  pthread_mutex_unlock(&lock);
  result->tv_sec = (time_t)seen;
  result->tv_nsec = (long)((seen - (long double)result->tv_sec) * 1e9L);
  return 0;
}

int gettimeofday(struct timeval* result, void* zone) {
  (void)zone;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  result->tv_sec = now.tv_sec;
  result->tv_usec = now.tv_nsec / 1000;
  return 0;
}

time_t time(time_t* result) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (result != NULL) *result = now.tv_sec;
  return now.tv_sec;
}
