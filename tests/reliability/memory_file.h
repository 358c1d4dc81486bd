// An anonymous in-memory file with a path that fopen can open: the sweeps
// write thousands of cut and changed files, which a disk would make slow.
#ifndef POMREL_TESTS_RELIABILITY_MEMORY_FILE_H
#define POMREL_TESTS_RELIABILITY_MEMORY_FILE_H

#include <string>
#include <vector>

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the content; false when it cannot be written.
  bool Write(const std::vector<unsigned char>& content);
  const char* path() const { return path_.c_str(); }

 private:
  int fd_;
  std::string path_;
};

#endif
