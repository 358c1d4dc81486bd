#include "byte_source.h"
#include "image_loader.h"
#include "little_endian.h"
#include "picture_buffer.h"
#include "pixel_reading.h"

static const int64_t kFileHeaderSize = 14;
static const int64_t kHeadersEnd = kFileHeaderSize + 40;
// OS/2's information header is 12 bytes of 16-bit fields: size, width,
// height, planes and bits per pixel, with no compression.
static const uint32_t kOs2InfoHeaderSize = 12;
static const int64_t kOs2HeadersEnd = kFileHeaderSize + 12;

// Where the headers end for an information header of the given size. The
// longer kinds begin with the 40-byte header's fields and add colour masks
// (52, 56), OS/2 2.x's fields (64), colour space (108) and profile (124).
// Any other size is taken as the 40-byte kind, as its fields are: a damaged
// size field would otherwise move the pixels anywhere up to 4 GiB on.
static int64_t HeadersEnd(uint32_t infoHeaderSize) {
  switch (infoHeaderSize) {
    case kOs2InfoHeaderSize: return kOs2HeadersEnd;
    case 52:
    case 56:
    case 64:
    case 108:
    case 124: return kFileHeaderSize + (int64_t)infoHeaderSize;
    default: return kHeadersEnd;
  }
}

// Zeroes the bytes of a pixel that the file ended inside of.
static void ClearPartialPixel(unsigned char* pixels, uint64_t read) {
  for (uint64_t i = read - read % 3; i < read; ++i) pixels[i] = 0;
}

void ImageLoader::DecodeBmp(ByteSource* source, int index, const ImageLimits* within) {
  StartDamageRecord(this);
  unsigned char fileHeader[14] = {0};
  unsigned char infoHeader[40] = {0};
  if (ReadSourceBytes(source, fileHeader, sizeof fileHeader) == sizeof fileHeader) {
    (void)ReadSourceBytes(source, infoHeader, sizeof infoHeader);
  }
  uint32_t fileSize = ReadU32(fileHeader + 2);
  uint32_t pixelOffset = ReadU32(fileHeader + 10);
  int32_t fileWidth = ReadS32(infoHeader + 4);
  int32_t fileHeight = ReadS32(infoHeader + 8);
  uint16_t bpp = ReadU16(infoHeader + 14);
  uint32_t compression = ReadU32(infoHeader + 16);
  uint32_t infoHeaderSize = ReadU32(infoHeader);
  int64_t headersEnd = HeadersEnd(infoHeaderSize);
  if (infoHeaderSize == kOs2InfoHeaderSize) {
    fileWidth = ReadU16(infoHeader + 4);
    fileHeight = ReadU16(infoHeader + 6);
    bpp = ReadU16(infoHeader + 10);
    compression = 0;
  }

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
  if (fileWidth < 0) {
    printf("(bmp) size not supported, width: %d, height: %d\n", fileWidth, fileHeight);
    DiscardPicture(this);
    return;
  }
  if (!AcceptPictureSize(this, within, "bmp", (uint64_t)fileWidth, rows) ||
      !AllocatePicture(this, within, "bmp", (uint64_t)fileWidth, rows, rowBytes)) {
    return;
  }
  width = (uint32_t)fileWidth;
  height = (uint32_t)rows;
  bitsPerPixel = 24;

  // Rows in the file are padded to a 4-byte boundary; the buffer's are not.
  // An offset inside the headers means the pixels follow them.
  size_t padding = (size_t)((4 - rowBytes % 4) % 4);
  int64_t pixelStart = pixelOffset > headersEnd ? (int64_t)pixelOffset : headersEnd;
  // Where the file ends early the rest of the buffer stays zero.
  bool fileEnded = !SeekSource(source, pixelStart, SEEK_SET);
  if (width == 0) {
    rowsFromFile = height;
    return;
  }

  // Unpadded bottom-up rows lie in the file as they lie in the buffer and are
  // read as one run; others row by row. A pixel the file cuts short is not kept.
  bool readAsBlock = padding == 0 && !topDown;
  if (readAsBlock && !fileEnded) {
    uint64_t read = ReadSwappedPixels(source, pixels, rowBytes * height, 3);
    ClearPartialPixel(pixels, read);
    rowsFromFile = (uint32_t)(read / rowBytes);
  }

  for (uint64_t row = 0; row < height; ++row) {
    ReportProgress(this, row, height, index);
    if (readAsBlock || fileEnded) continue;
    uint64_t bufferRow = topDown ? height - 1 - row : row;
    unsigned char* out = pixels + bufferRow * rowBytes;
    uint64_t read = ReadSwappedPixels(source, out, rowBytes, 3);
    if (read != rowBytes) {
      ClearPartialPixel(out, read);
      fileEnded = true;
      continue;
    }
    ++rowsFromFile;
    unsigned char skipped[3];
    if (padding != 0 && ReadSourceBytes(source, skipped, padding) != padding) fileEnded = true;
  }
}
