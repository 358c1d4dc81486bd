/*
 * Keeps one memfd open for the life of the process and rewrites it for each input.
 */
#include "memory_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static int OpenMemoryFile() {
  static int fd = -1;
  if (fd < 0) {
    fd = memfd_create("pomrel-fuzz", 0);
    if (fd < 0) {
      perror("memfd_create");
      abort();
    }
  }
  return fd;
}

const char* WriteMemoryFile(const unsigned char* data, size_t size) {
  static char path[64];
  int fd = OpenMemoryFile();
  // Truncating first drops the tail of a longer earlier input; a short write also aborts.
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != (ssize_t)size) {
    perror("writing the memory file");
    abort();
  }
  snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return path;
}
