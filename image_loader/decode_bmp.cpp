#include "image_loader.h"
#include "little_endian.h"
#include "picture_buffer.h"
#include "pixel_reading.h"

static const long kHeadersEnd = 14 + 40;

// Zeroes the bytes of a pixel that the file ended inside of.
static void ClearPartialPixel(unsigned char* pixels, uint64_t read) {
  for (uint64_t i = read - read % 3; i < read; ++i) pixels[i] = 0;
}

void ImageLoader::DecodeBmp(FILE* stream, int index) {
  unsigned char fileHeader[14] = {0};
  unsigned char infoHeader[40] = {0};
  if (fread(fileHeader, 1, sizeof fileHeader, stream) == sizeof fileHeader) {
    (void)fread(infoHeader, 1, sizeof infoHeader, stream);
  }
  uint32_t fileSize = ReadU32(fileHeader + 2);
  uint32_t pixelOffset = ReadU32(fileHeader + 10);
  int32_t fileWidth = ReadS32(infoHeader + 4);
  int32_t fileHeight = ReadS32(infoHeader + 8);
  uint16_t bpp = ReadU16(infoHeader + 14);
  uint32_t compression = ReadU32(infoHeader + 16);

  printf("(bmp) filesize: %d, width: %d, height: %d, bpp: %d\n", (int)fileSize, fileWidth,
         fileHeight, bpp);
  if (bpp != 24 || compression != 0) {
    printf("(bmp) format not supported, bpp: %d, compression: %d\n", bpp, (int)compression);
    return;
  }

  // A negative height marks rows stored top to bottom.
  bool topDown = fileHeight < 0;
  uint64_t rows = topDown ? (uint64_t)(-(int64_t)fileHeight) : (uint64_t)fileHeight;
  uint64_t rowBytes = (uint64_t)(fileWidth < 0 ? 0 : fileWidth) * 3;
  if (fileWidth >= 0 && !FitsLargestTexture("bmp", (uint64_t)fileWidth, rows)) {
    DiscardPicture(this);
    return;
  }
  if (fileWidth < 0 || !AllocatePicture(this, (uint64_t)fileWidth, rows, rowBytes)) {
    printf("(bmp) size not supported, width: %d, height: %d\n", fileWidth, fileHeight);
    DiscardPicture(this);
    return;
  }
  width = (uint32_t)fileWidth;
  height = (uint32_t)rows;
  bitsPerPixel = 24;

  // Rows in the file are padded to a 4-byte boundary; the buffer's are not.
  size_t padding = (size_t)((4 - rowBytes % 4) % 4);
  long pixelStart = kHeadersEnd;
  if (pixelOffset > (uint32_t)kHeadersEnd && pixelOffset <= (uint32_t)0x7fffffff) {
    pixelStart = (long)pixelOffset;
  }
  // Where the file ends early the rest of the buffer stays zero.
  bool fileEnded = fseek(stream, pixelStart, SEEK_SET) != 0;
  if (width == 0) return;

  // Unpadded bottom-up rows lie in the file as they lie in the buffer and are
  // read as one run; others row by row. A pixel the file cuts short is not kept.
  bool readAsBlock = padding == 0 && !topDown;
  if (readAsBlock && !fileEnded) {
    uint64_t read = ReadSwappedPixels(stream, pixels, rowBytes * height, 3);
    ClearPartialPixel(pixels, read);
  }

  for (uint64_t row = 0; row < height; ++row) {
    ReportProgress(this, row, height, index);
    if (readAsBlock || fileEnded) continue;
    uint64_t bufferRow = topDown ? height - 1 - row : row;
    unsigned char* out = pixels + bufferRow * rowBytes;
    uint64_t read = ReadSwappedPixels(stream, out, rowBytes, 3);
    if (read != rowBytes) {
      ClearPartialPixel(out, read);
      fileEnded = true;
      continue;
    }
    unsigned char skipped[3];
    if (padding != 0 && fread(skipped, 1, padding, stream) != padding) fileEnded = true;
  }
}
