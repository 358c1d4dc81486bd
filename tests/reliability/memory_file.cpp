/*
 * Backs a /proc/self/fd path with an anonymous memfd, emptied before each write so that shorter
 * content leaves no old tail.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile() : fd_(memfd_create("pomrel-sweep", 0)) {
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) close(fd_);
}

bool MemoryFile::Write(const std::vector<unsigned char>& content) {
  if (fd_ < 0 || ftruncate(fd_, 0) != 0) return false;
  return pwrite(fd_, content.data(), content.size(), 0) == (ssize_t)content.size();
}
