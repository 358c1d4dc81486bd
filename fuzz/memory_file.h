// An anonymous in-memory file with a path that fopen can open, so that the
// harnesses hand libFuzzer's bytes to code that reads files by name.
#ifndef POMREL_FUZZ_MEMORY_FILE_H
#define POMREL_FUZZ_MEMORY_FILE_H

#include <stddef.h>

// Replaces the file's content with size bytes of data and returns its path,
// which stays valid for the life of the process.
const char* WriteMemoryFile(const unsigned char* data, size_t size);

#endif
