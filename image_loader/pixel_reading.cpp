/*
 * Moves pixel bytes from a source to memory in two ways. ReadSwappedPixels reads raw pixels
 * straight into the picture and reorders them block by block. A ChunkedReader serves small
 * requests from its own chunk and reads ahead, so the source's position is usually past the bytes
 * taken; while one is in use, its source should be read only through it.
 */
#include "pixel_reading.h"

#include <string.h>

#include "byte_source.h"

// Large enough that a read costs little per byte, small enough to stay in the cache.
static const uint64_t kBlockBytes = 65536;

uint64_t ReadSwappedPixels(ByteSource* source, unsigned char* out, uint64_t size,
                           uint32_t pixelBytes) {
  if (size == 0) return 0;
  // Rounded down to whole pixels, so that no pixel straddles two blocks and misses its swap:
  // 3-byte pixels give blocks of 65535 bytes. Zero is kept away from the division.
  uint64_t block = pixelBytes == 0 ? kBlockBytes : kBlockBytes / pixelBytes * pixelBytes;
  uint64_t done = 0;
  while (done < size) {
    uint64_t wanted = size - done < block ? size - done : block;
    uint64_t read = ReadSourceBytes(source, out + done, (size_t)wanted);
    SwapRedAndBlue(out + done, read, pixelBytes);
    done += read;
    // A short read ends the loop, and done already counts the bytes it did deliver.
    if (read != wanted) break;
  }
  return done;
}

// Four 3-byte pixels at a time, as one 12-byte shuffle the compiler can vectorise.
static void SwapThreeBytePixels(unsigned char* pixels, uint64_t size) {
  uint64_t count = size / 3;
  uint64_t i = 0;
  for (; i + 4 <= count; i += 4) {
    unsigned char* at = pixels + 3 * i;
    unsigned char in[12];
    memcpy(in, at, sizeof in);
    const unsigned char out[12] = {in[2], in[1], in[0], in[5],  in[4],  in[3],
                                   in[8], in[7], in[6], in[11], in[10], in[9]};
    memcpy(at, out, sizeof out);
  }
  // Handles the up to three pixels left after the groups of four.
  for (; i < count; ++i) {
    unsigned char* at = pixels + 3 * i;
    unsigned char blue = at[0];
    at[0] = at[2];
    at[2] = blue;
  }
}

// A 4-byte pixel as one machine word in which the pixel's first and third
// byte trade places; where those bytes sit in the word depends on the byte order.
static void SwapFourBytePixels(unsigned char* pixels, uint64_t size) {
  const uint16_t probe = 1;
  unsigned char lowByteFirst;
  memcpy(&lowByteFirst, &probe, 1);
  const uint32_t kept = lowByteFirst ? 0xff00ff00u : 0x00ff00ffu;
  const uint32_t lower = lowByteFirst ? 0x000000ffu : 0x0000ff00u;
  uint64_t count = size / 4;
  for (uint64_t i = 0; i < count; ++i) {
    uint32_t word;
    memcpy(&word, pixels + 4 * i, 4);
    // On a little-endian machine the bytes 11 22 33 44 load as 0x44332211. The mask keeps
    // 0x44002200, the shifts add 0x33 and 0x110000, and 0x44112233 is stored as 33 22 11 44.
    word = (word & kept) | ((word >> 16) & lower) | ((word & lower) << 16);
    memcpy(pixels + 4 * i, &word, 4);
  }
}

void SwapRedAndBlue(unsigned char* pixels, uint64_t size, uint32_t pixelBytes) {
  if (pixelBytes == 3) {
    SwapThreeBytePixels(pixels, size);
  } else if (pixelBytes == 4) {
    SwapFourBytePixels(pixels, size);
  } else if (pixelBytes > 4) {
    for (uint64_t i = 0; i + pixelBytes <= size; i += pixelBytes) {
      unsigned char blue = pixels[i];
      pixels[i] = pixels[i + 2];
      pixels[i + 2] = blue;
    }
  }
}

void StartChunkedReader(ChunkedReader* reader, ByteSource* source) {
  reader->source = source;
  reader->next = 0;
  reader->end = 0;
}

// Called only when next equals end, as it overwrites the chunk. At the source's end both become
// zero, so the reader stays empty.
static bool Refill(ChunkedReader* reader) {
  reader->next = 0;
  reader->end = ReadSourceBytes(reader->source, reader->chunk, sizeof reader->chunk);
  return reader->end != 0;
}

size_t TakeBytes(ChunkedReader* reader, unsigned char* out, size_t count) {
  size_t taken = 0;
  while (taken < count) {
    if (reader->next == reader->end && !Refill(reader)) break;
    size_t available = reader->end - reader->next;
    // A request larger than what the chunk still holds is met in pieces, with a refill between
    // them.
    size_t step = count - taken < available ? count - taken : available;
    memcpy(out + taken, reader->chunk + reader->next, step);
    reader->next += step;
    taken += step;
  }
  return taken;
}

int TakeByte(ChunkedReader* reader) {
  if (reader->next == reader->end && !Refill(reader)) return -1;
  // The chunk is unsigned, so a byte of 0xFF comes back as 255 and cannot be mistaken for -1.
  return reader->chunk[reader->next++];
}
