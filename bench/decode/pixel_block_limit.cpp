/*
 * Parses a BMP or TGA header once in the constructor, which fixes the offset and size of the pixel
 * block and sizes the buffers. Each Read then opens the file again, fetches that block and turns
 * it into red-first pixels in picture_. Read relies on the constructor having succeeded, which
 * valid() tells.
 */
#include "pixel_block_limit.h"

#include <cstdio>
#include <cstring>

#include "pixel_reading.h"

namespace {

unsigned U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned long U32(const unsigned char* p) {
  // The top byte is widened before the shift, since 0x80 or more shifted by 24 would not fit an
  // int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

// Run-length packets expanded in memory, each swapped as it is written.
void ExpandRunLength(const unsigned char* in, const unsigned char* end, unsigned char* out,
                     size_t size, unsigned pixelBytes) {
  size_t filled = 0;
  while (filled < size && in < end) {
    unsigned header = *in++;
    // The low seven bits hold the count less one, the top bit the kind: 0x83 repeats one pixel 4
    // times, 0x03 is followed by 4 literal pixels.
    size_t count = (header & 0x7f) + 1;
    // A packet that runs past the picture is cut to the room left: with 6 bytes free and 3 per
    // pixel, a count of 4 becomes 2.
    if (count * pixelBytes > size - filled) count = (size - filled) / pixelBytes;
    if (header & 0x80) {
      if (static_cast<size_t>(end - in) < pixelBytes) return;
      unsigned char pixel[4];
      std::memcpy(pixel, in, pixelBytes);
      // Swapped once before it is copied, so a long run costs a single swap.
      SwapRedAndBlue(pixel, pixelBytes, pixelBytes);
      for (size_t n = 0; n < count; ++n, filled += pixelBytes)
        std::memcpy(out + filled, pixel, pixelBytes);
      in += pixelBytes;
    } else {
      size_t bytes = count * pixelBytes;
      if (static_cast<size_t>(end - in) < bytes) return;
      std::memcpy(out + filled, in, bytes);
      SwapRedAndBlue(out + filled, bytes, pixelBytes);
      filled += bytes;
      in += bytes;
    }
  }
}

}  // namespace

PixelBlockLimit::PixelBlockLimit(const std::string& path, PictureFormat format) : path_(path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  unsigned char header[54] = {0};
  size_t got = std::fread(header, 1, sizeof header, file);
  std::fseek(file, 0, SEEK_END);
  long fileSize = std::ftell(file);
  std::fclose(file);
  // Each early return leaves pictureBytes_ at 0, which makes valid() false.
  if (got != sizeof header) return;

  size_t width = 0, height = 0;
  if (format == PictureFormat::kBmp) {
    offset_ = static_cast<long>(U32(header + 10));
    width = U32(header + 18);
    height = U32(header + 22);
    pixelBytes_ = 3;
    // Counts no row padding, so width * 3 must be a multiple of 4, as 1024 * 3 = 3072 is.
    storedBytes_ = width * height * 3;
  } else if (format == PictureFormat::kTga) {
    // The pixels follow the 18-byte header, the ID field and the colour map, whose entry size is
    // rounded up to bytes: 15 bits take (15 + 7) / 8 = 2.
    offset_ = 18 + header[0] + static_cast<long>(U16(header + 5)) * ((header[7] + 7) / 8);
    width = U16(header + 12);
    height = U16(header + 14);
    pixelBytes_ = header[16] / 8u;
    runLength_ = header[2] == 10;
    // The packed length is not in the header, so all up to the end of the file is read; expansion
    // stops once the picture is full.
    storedBytes_ =
        runLength_ ? static_cast<size_t>(fileSize - offset_) : width * height * pixelBytes_;
  } else {
    return;
  }
  pictureBytes_ = width * height * pixelBytes_;
  // Both buffers are written once here, so that no page is first touched while timed.
  stored_.assign(storedBytes_, 1);
  picture_.assign(pictureBytes_, 1);
}

bool PixelBlockLimit::Read() {
  FILE* file = std::fopen(path_.c_str(), "rb");
  if (file == nullptr) return false;
  // Uncompressed pixels go straight into picture_ and are swapped in place; only run-length
  // packets pass through stored_.
  unsigned char* block = runLength_ ? stored_.data() : picture_.data();
  bool complete = std::fseek(file, offset_, SEEK_SET) == 0 &&
                  std::fread(block, 1, storedBytes_, file) == storedBytes_;
  std::fclose(file);
  if (!complete) return false;
  if (runLength_) {
    ExpandRunLength(stored_.data(), stored_.data() + storedBytes_, picture_.data(), pictureBytes_,
                    pixelBytes_);
  } else {
    SwapRedAndBlue(picture_.data(), pictureBytes_, pixelBytes_);
  }
  return true;
}
