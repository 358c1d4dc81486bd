// BMP files as the tests and the picture painter write them.
#ifndef POMREL_TESTS_SUPPORT_BMP_WRITER_H
#define POMREL_TESTS_SUPPORT_BMP_WRITER_H

#include <stdint.h>

#include "file_bytes.h"

// The header fields a file may carry. An information header of 12 bytes is
// OS/2's: 16-bit width, height, planes and bits per pixel, no compression.
// Larger ones than 40 (52, 56, 64, 108, 124) keep their extra fields zero.
struct BmpFields {
  int32_t width = 0;
  int32_t height = 0;  // negative: rows stored top-down
  uint16_t bitsPerPixel = 24;
  uint32_t compression = 0;
  uint32_t infoHeaderSize = 40;
};

// Little-endian fields, as BMP and TGA store them, added to the end of out.
void PutU16(Bytes* out, uint32_t value);
void PutU32(Bytes* out, uint32_t value);

// The two headers, then pixelData as given, which starts right after them.
Bytes BmpFile(const BmpFields& fields, const Bytes& pixelData);

// A bottom-up 24-bit BMP of width x height pixels given as red, green, blue
// bytes, top row first; rows are padded to 4 bytes as BMP stores them.
Bytes Rgb24Bmp(int32_t width, int32_t height, const Bytes& rgbTopRowFirst);

#endif
