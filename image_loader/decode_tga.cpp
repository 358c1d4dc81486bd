#include <string.h>

#include "byte_source.h"
#include "image_loader.h"
#include "little_endian.h"
#include "picture_buffer.h"
#include "pixel_reading.h"

static const unsigned char kRunLengthTrueColour = 10;
static const unsigned char kRightToLeft = 0x10;
static const unsigned char kTopToBottom = 0x20;

// Run-length packets: a header byte whose top bit marks a run of one pixel
// repeated, and whose low seven bits give the count minus one; a raw packet
// is followed by that many pixels. Packets may run across rows.
// Returns the number of bytes filled, with red and blue swapped in every
// whole pixel (below 24 bits there is nothing to swap).
static uint64_t ReadRunLengthPixels(ByteSource* source, unsigned char* out, uint64_t size,
                                    uint32_t pixelBytes) {
  ChunkedReader reader;
  StartChunkedReader(&reader, source);
  uint64_t filled = 0;
  unsigned char pixel[32];
  while (filled < size) {
    int header = TakeByte(&reader);
    if (header < 0) break;
    uint64_t count = (uint64_t)(header & 0x7f) + 1;
    if (header & 0x80) {
      if (TakeBytes(&reader, pixel, pixelBytes) != pixelBytes) break;
      SwapRedAndBlue(pixel, pixelBytes, pixelBytes);
      for (; count != 0 && filled < size; --count, filled += pixelBytes) {
        memcpy(out + filled, pixel, pixelBytes);
      }
    } else {
      uint64_t bytes = count * pixelBytes;
      if (bytes > size - filled) bytes = size - filled;
      size_t read = TakeBytes(&reader, out + filled, (size_t)bytes);
      SwapRedAndBlue(out + filled, read, pixelBytes);
      filled += read;
      if (read != bytes) break;
    }
  }
  return filled;
}

// Turns the rows upside down. Only the first filledRows rows hold pixels;
// the rest are zero, and two zero rows need no swap, so a short file costs
// no more than what it delivered however tall its header says it is.
static void FlipRows(unsigned char* pixels, uint64_t rows, uint64_t rowBytes, uint64_t filledRows) {
  if (rows < 2 || rowBytes == 0) return;
  unsigned char line[256];
  for (uint64_t top = 0, bottom = rows - 1; top < bottom && top < filledRows; ++top, --bottom) {
    unsigned char* a = pixels + top * rowBytes;
    unsigned char* b = pixels + bottom * rowBytes;
    for (uint64_t done = 0; done < rowBytes; done += sizeof line) {
      size_t chunk = (size_t)(rowBytes - done < sizeof line ? rowBytes - done : sizeof line);
      memcpy(line, a + done, chunk);
      memcpy(a + done, b + done, chunk);
      memcpy(b + done, line, chunk);
    }
  }
}

// Reverses the order of the pixels in each of the first filledRows rows.
static void MirrorRows(unsigned char* pixels, uint64_t rowBytes, uint32_t pixelBytes,
                       uint64_t filledRows) {
  if (pixelBytes == 0 || rowBytes / pixelBytes < 2) return;
  unsigned char pixel[32];
  uint64_t rowPixels = rowBytes / pixelBytes;
  for (uint64_t row = 0; row < filledRows; ++row) {
    unsigned char* line = pixels + row * rowBytes;
    for (uint64_t left = 0, right = rowPixels - 1; left < right; ++left, --right) {
      unsigned char* a = line + left * pixelBytes;
      unsigned char* b = line + right * pixelBytes;
      memcpy(pixel, a, pixelBytes);
      memcpy(a, b, pixelBytes);
      memcpy(b, pixel, pixelBytes);
    }
  }
}

void ImageLoader::DecodeTga(ByteSource* source, int index, const ImageLimits* within) {
  StartDamageRecord(this);
  unsigned char header[18] = {0};
  (void)ReadSourceBytes(source, header, sizeof header);
  unsigned char idLength = header[0];
  unsigned char imageType = header[2];
  uint16_t colourMapLength = ReadU16(header + 5);
  unsigned char colourMapEntryBits = header[7];
  unsigned char descriptor = header[17];

  width = ReadU16(header + 12);
  height = ReadU16(header + 14);
  bitsPerPixel = header[16];
  printf("(tga) width: %d, height: %d, bpp: %d\n", (int)width, (int)height, bitsPerPixel);
  if (bitsPerPixel < 24) printf("(tga) WARNING: tga-loading for BPP < 24 not implemented!\n");
  ReportProgress(this, 0, 1, index);

  int64_t colourMapBytes = (int64_t)colourMapLength * ((colourMapEntryBits + 7) / 8);
  SeekSource(source, idLength, SEEK_CUR);
  SeekSource(source, colourMapBytes, SEEK_CUR);

  uint32_t pixelBytes = bitsPerPixel / 8u;
  uint64_t rowBytes = (uint64_t)pixelBytes * width;
  if (!AcceptPictureSize(this, within, "tga", width, height) ||
      !AllocatePicture(this, within, "tga", width, height, rowBytes)) {
    return;
  }
  uint64_t size = rowBytes * height;
  // Where the file ends early the rest of the buffer stays zero. Both readers
  // swap red and blue as they go, while the pixels are in the cache.
  uint64_t filled = 0;
  if (imageType == kRunLengthTrueColour && pixelBytes != 0) {
    filled = ReadRunLengthPixels(source, pixels, size, pixelBytes);
  } else {
    filled = ReadSwappedPixels(source, pixels, size, pixelBytes);
  }
  // The buffer runs left to right and bottom to top, whichever corner the
  // file starts in.
  uint64_t filledRows = rowBytes == 0 ? 0 : (filled + rowBytes - 1) / rowBytes;
  rowsFromFile = rowBytes == 0 ? height : (uint32_t)(filled / rowBytes);
  if (descriptor & kRightToLeft) MirrorRows(pixels, rowBytes, pixelBytes, filledRows);
  if (descriptor & kTopToBottom) FlipRows(pixels, height, rowBytes, filledRows);
  ReportProgress(this, 100, 100, index);
}
