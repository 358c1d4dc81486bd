// Reads a whole file into memory; empty when it cannot be read.
#ifndef POMREL_BENCH_READ_FILE_H
#define POMREL_BENCH_READ_FILE_H

#include <cstdio>
#include <vector>

inline std::vector<unsigned char> ReadFile(const char* path) {
  std::vector<unsigned char> data;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return data;
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + got);
  std::fclose(file);
  return data;
}

#endif
