/* run-measured COMMAND [ARGUMENT...]: runs the command with standard input,
 * output and error on /dev/null and prints one line "wall_ns cpu_us
 * peak_rss_kib exit_status" on standard output. The command is started from
 * this small process rather than from the script that drives the runs,
 * because a process's peak memory counts what it inherited at fork: started
 * from Python it would never be reported below Python's own size. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long NowNs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: run-measured COMMAND [ARGUMENT...]\n");
    return 2;
  }
  long long started = NowNs();
  pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(nothing, 2);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return 1;
  long long ended = NowNs();
  long long cpuUs = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                    usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  printf("%lld %lld %ld %d\n", ended - started, cpuUs, usage.ru_maxrss, exitStatus);
  return 0;
}
