#include "image_loader.h"
#include "little_endian.h"
#include "picture_buffer.h"

static const long kHeadersEnd = 14 + 40;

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

  for (uint64_t row = 0; row < height && width != 0; ++row) {
    ReportProgress(this, row, height, index);
    if (fileEnded) continue;
    uint64_t bufferRow = topDown ? height - 1 - row : row;
    unsigned char* out = pixels + bufferRow * rowBytes;
    for (uint32_t x = 0; x < width && !fileEnded; ++x, out += 3) {
      unsigned char bgr[3];
      if (fread(bgr, 1, 3, stream) != 3) {
        fileEnded = true;
        break;
      }
      out[0] = bgr[2];
      out[1] = bgr[1];
      out[2] = bgr[0];
    }
    unsigned char skipped[3];
    if (!fileEnded && padding != 0 && fread(skipped, 1, padding, stream) != padding) {
      fileEnded = true;
    }
  }
}
