// Where a decoder's bytes come from: an open file stream or a block of
// memory, read through one small set of operations so that every decoder
// takes either.
#ifndef POMREL_IMAGE_LOADER_BYTE_SOURCE_H
#define POMREL_IMAGE_LOADER_BYTE_SOURCE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// A file source reads its stream (stream set, data NULL); a memory source
// reads size bytes at data. position is the memory source's read position.
struct ByteSource {
  FILE* stream;
  const unsigned char* data;
  uint64_t size;
  uint64_t position;
};

// Opens path for reading when it names a regular file; NULL otherwise, and
// for a device, a FIFO or a directory without opening it, so that a name
// that leads anywhere but to a file's bytes can neither block the open nor
// feed bytes without end.
FILE* OpenRegularFile(const char* path);

void StartFileSource(ByteSource* source, FILE* stream);
void StartMemorySource(ByteSource* source, const unsigned char* data, size_t size);

// Copies up to count bytes into out; fewer only where the source ends.
size_t ReadSourceBytes(ByteSource* source, void* out, size_t count);

// Moves the read position as fseek does (SEEK_SET, SEEK_CUR or SEEK_END):
// a position past the end is allowed and reads nothing; one before the
// start is refused. False, and the position unchanged, when refused.
bool SeekSource(ByteSource* source, int64_t offset, int origin);

void RewindSource(ByteSource* source);

#endif
