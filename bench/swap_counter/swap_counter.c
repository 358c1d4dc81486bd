/* Loaded with LD_PRELOAD into the program under measurement: counts the frames
 * it presents through SDL_GL_SwapWindow, the call both pomrel's SwapBuffers and
 * the bare program end every frame with, and times them on the system-wide
 * monotonic clock, so that the launcher can measure from just before exec.
 *
 *   POMREL_SWAP_LOG          file the results are written to (key value lines)
 *   POMREL_SWAP_STOP_AFTER_MS  ends the process once a frame is presented this
 *                            long after the first one (0: after the first)
 *   POMREL_SWAP_WARMUP_MS    frames before this much time after the first are
 *                            left out of the steady frame rate (default 1000)
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef void (*SwapWindowFn)(SDL_Window*);

static SwapWindowFn realSwapWindow;
static uint64_t frames;
static uint64_t firstFrameNs;
static uint64_t lastFrameNs;
static uint64_t steadyStartNs;
static uint64_t steadyStartFrames;
static int64_t stopAfterMs = -1;
static int64_t warmupMs = 1000;
static int written;

static uint64_t NowNs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
}

/* CPU time of the process's audio thread (SDL names it SDLAudioP<n>) and how
 * long it has existed, in nanoseconds; both 0 when there is none. */
static void AudioThreadTimes(uint64_t* cpuNs, uint64_t* aliveNs) {
  *cpuNs = 0;
  *aliveNs = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == NULL) return;
  struct dirent* task;
  while ((task = readdir(tasks)) != NULL) {
    if (task->d_name[0] == '.') continue;
    char path[320];
    char name[64] = "";
    snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
    FILE* comm = fopen(path, "r");
    if (comm == NULL) continue;
    if (fgets(name, sizeof name, comm) == NULL) name[0] = 0;
    fclose(comm);
    if (strncmp(name, "SDLAudioP", 9) != 0) continue;

    snprintf(path, sizeof path, "/proc/self/task/%s/schedstat", task->d_name);
    FILE* schedstat = fopen(path, "r");
    unsigned long long onCpu = 0;
    if (schedstat != NULL) {
      if (fscanf(schedstat, "%llu", &onCpu) != 1) onCpu = 0;
      fclose(schedstat);
    }
    /* The start time, field 22 of stat, in clock ticks since boot. */
    snprintf(path, sizeof path, "/proc/self/task/%s/stat", task->d_name);
    FILE* stat = fopen(path, "r");
    unsigned long long startTicks = 0;
    if (stat != NULL) {
      char line[1024];
      if (fgets(line, sizeof line, stat) != NULL) {
        char* field = strrchr(line, ')');
        for (int n = 2; field != NULL && n < 22; ++n) field = strchr(field + 1, ' ');
        if (field != NULL) startTicks = strtoull(field + 1, NULL, 10);
      }
      fclose(stat);
    }
    double uptime = 0;
    FILE* uptimeFile = fopen("/proc/uptime", "r");
    if (uptimeFile != NULL) {
      if (fscanf(uptimeFile, "%lf", &uptime) != 1) uptime = 0;
      fclose(uptimeFile);
    }
    double alive = uptime - (double)startTicks / (double)sysconf(_SC_CLK_TCK);
    *cpuNs = onCpu;
    *aliveNs = alive > 0 ? (uint64_t)(alive * 1e9) : 0;
    break;
  }
  closedir(tasks);
}

/* Processes that present no frame (a wrapper such as timeout that inherits the
 * preload) leave the log alone. */
static void WriteLog(void) {
  if (written || frames == 0) return;
  written = 1;
  const char* path = getenv("POMREL_SWAP_LOG");
  if (path == NULL) return;
  FILE* log = fopen(path, "w");
  if (log == NULL) return;
  uint64_t audioCpuNs, audioAliveNs;
  AudioThreadTimes(&audioCpuNs, &audioAliveNs);
  fprintf(log, "frames %llu\n", (unsigned long long)frames);
  fprintf(log, "first_frame_ns %llu\n", (unsigned long long)firstFrameNs);
  fprintf(log, "last_frame_ns %llu\n", (unsigned long long)lastFrameNs);
  fprintf(log, "steady_start_ns %llu\n", (unsigned long long)steadyStartNs);
  fprintf(log, "steady_start_frames %llu\n", (unsigned long long)steadyStartFrames);
  fprintf(log, "audio_cpu_ns %llu\n", (unsigned long long)audioCpuNs);
  fprintf(log, "audio_alive_ns %llu\n", (unsigned long long)audioAliveNs);
  fclose(log);
}

__attribute__((constructor)) static void ReadSettings(void) {
  const char* stop = getenv("POMREL_SWAP_STOP_AFTER_MS");
  if (stop != NULL && *stop != 0) stopAfterMs = strtoll(stop, NULL, 10);
  const char* warmup = getenv("POMREL_SWAP_WARMUP_MS");
  if (warmup != NULL && *warmup != 0) warmupMs = strtoll(warmup, NULL, 10);
}

__attribute__((destructor)) static void WriteLogAtExit(void) { WriteLog(); }

void SDL_GL_SwapWindow(SDL_Window* window) {
  if (realSwapWindow == NULL) realSwapWindow = (SwapWindowFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  realSwapWindow(window);
  uint64_t now = NowNs();
  ++frames;
  if (frames == 1) firstFrameNs = now;
  lastFrameNs = now;
  if (steadyStartNs == 0 && now - firstFrameNs >= (uint64_t)warmupMs * 1000000u) {
    steadyStartNs = now;
    steadyStartFrames = frames;
  }
  if (stopAfterMs >= 0 && now - firstFrameNs >= (uint64_t)stopAfterMs * 1000000u) {
    WriteLog();
    fflush(NULL);
    _exit(0);
  }
}
