// Reading of uncompressed pixel data as BMP and TGA store it: blue, green,
// red (and alpha) bytes, read in large blocks straight into the picture.
#ifndef POMREL_IMAGE_LOADER_PIXEL_READING_H
#define POMREL_IMAGE_LOADER_PIXEL_READING_H

#include <stddef.h>
#include <stdint.h>

struct ByteSource;

// Reads up to size bytes of pixels into out, a block of whole pixels per
// read, and swaps the red and blue byte of each block while it is still in
// the cache. Returns the number of bytes read; the bytes of a last pixel that
// the source cuts short are left as read.
uint64_t ReadSwappedPixels(ByteSource* source, unsigned char* out, uint64_t size,
                           uint32_t pixelBytes);

// Swaps the first and third byte of every whole pixel in the first size bytes.
// Steps of fewer than three bytes have nothing to swap.
void SwapRedAndBlue(unsigned char* pixels, uint64_t size, uint32_t pixelBytes);

// Reads a source in large chunks for decoders that take it a few bytes at a
// time (run-length packets), so that each packet costs no call into the source.
struct ChunkedReader {
  ByteSource* source;
  size_t next;
  size_t end;
  unsigned char chunk[16384];
};

void StartChunkedReader(ChunkedReader* reader, ByteSource* source);

// Copies the next count bytes into out; fewer only where the source ends.
size_t TakeBytes(ChunkedReader* reader, unsigned char* out, size_t count);

// The next byte, or -1 where the source ends.
int TakeByte(ChunkedReader* reader);

#endif
