/*
 * Each operation tests stream first: set, it goes to the C file calls; NULL, it works on data by
 * moving position. A Start function must fill the record before any other call, and nothing here
 * closes the stream or frees the data.
 */
#include "byte_source.h"

#include <limits.h>
#include <string.h>
#include <sys/stat.h>

FILE* OpenRegularFile(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0 || (status.st_mode & S_IFMT) != S_IFREG) return NULL;
  return fopen(path, "rb");
}

void StartFileSource(ByteSource* source, FILE* stream) {
  source->stream = stream;
  source->data = NULL;
  source->size = 0;
  source->position = 0;
}

void StartMemorySource(ByteSource* source, const unsigned char* data, size_t size) {
  source->stream = NULL;
  source->data = data;
  source->size = size;
  source->position = 0;
}

size_t ReadSourceBytes(ByteSource* source, void* out, size_t count) {
  if (source->stream != NULL) return fread(out, 1, count, source->stream);
  // A seek may have left position past size; without this test the unsigned subtraction below
  // would wrap to a huge count.
  if (source->position >= source->size) return 0;
  uint64_t left = source->size - source->position;
  size_t taken = count < left ? count : (size_t)left;
  memcpy(out, source->data + source->position, taken);
  source->position += taken;
  return taken;
}

bool SeekSource(ByteSource* source, int64_t offset, int origin) {
  if (source->stream != NULL) {
    if (offset < LONG_MIN || offset > LONG_MAX) return false;
    return fseek(source->stream, (long)offset, origin) == 0;
  }
  int64_t base = 0;
  if (origin == SEEK_CUR) base = (int64_t)source->position;
  if (origin == SEEK_END) base = (int64_t)source->size;
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return false;
  // Checked before adding, so the sum can neither go negative nor overflow: from base 10, offset
  // -10 gives 0 and -11 is refused.
  if (offset < -base || (offset > 0 && base > INT64_MAX - offset)) return false;
  source->position = (uint64_t)(base + offset);
  return true;
}

void RewindSource(ByteSource* source) {
  if (source->stream != NULL) {
    rewind(source->stream);
  } else {
    source->position = 0;
  }
}
