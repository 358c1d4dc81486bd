#include "pixel_block_limit.h"

#include <cstdio>
#include <cstring>

namespace {

unsigned U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned long U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

template <unsigned kPixelBytes>
void SwapInPlace(unsigned char* pixels, size_t size) {
  for (size_t i = 0; i + kPixelBytes <= size; i += kPixelBytes) {
    unsigned char blue = pixels[i];
    pixels[i] = pixels[i + 2];
    pixels[i + 2] = blue;
  }
}

template <unsigned kPixelBytes>
void PutSwapped(unsigned char* out, const unsigned char* in) {
  out[0] = in[2];
  out[1] = in[1];
  out[2] = in[0];
  if (kPixelBytes == 4) out[3] = in[3];
}

template <unsigned kPixelBytes>
void ExpandRunLength(const unsigned char* in, const unsigned char* end, unsigned char* out, size_t size) {
  size_t filled = 0;
  while (filled < size && in < end) {
    unsigned header = *in++;
    size_t count = (header & 0x7f) + 1;
    if (count * kPixelBytes > size - filled) count = (size - filled) / kPixelBytes;
    if (header & 0x80) {
      if (end - in < static_cast<long>(kPixelBytes)) return;
      for (size_t n = 0; n < count; ++n, filled += kPixelBytes) PutSwapped<kPixelBytes>(out + filled, in);
      in += kPixelBytes;
    } else {
      if (static_cast<size_t>(end - in) < count * kPixelBytes) return;
      for (size_t n = 0; n < count; ++n, filled += kPixelBytes, in += kPixelBytes) {
        PutSwapped<kPixelBytes>(out + filled, in);
      }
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
  if (got != sizeof header) return;

  size_t width = 0, height = 0;
  if (format == PictureFormat::kBmp) {
    offset_ = static_cast<long>(U32(header + 10));
    width = U32(header + 18);
    height = U32(header + 22);
    pixelBytes_ = 3;
    storedBytes_ = width * height * 3;
  } else if (format == PictureFormat::kTga) {
    offset_ = 18 + header[0] + static_cast<long>(U16(header + 5)) * ((header[7] + 7) / 8);
    width = U16(header + 12);
    height = U16(header + 14);
    pixelBytes_ = header[16] / 8u;
    runLength_ = header[2] == 10;
    storedBytes_ = runLength_ ? static_cast<size_t>(fileSize - offset_) : width * height * pixelBytes_;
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
  unsigned char* block = runLength_ ? stored_.data() : picture_.data();
  bool complete = std::fseek(file, offset_, SEEK_SET) == 0 && std::fread(block, 1, storedBytes_, file) == storedBytes_;
  std::fclose(file);
  if (!complete) return false;
  if (runLength_) {
    const unsigned char* end = stored_.data() + storedBytes_;
    if (pixelBytes_ == 4) {
      ExpandRunLength<4>(stored_.data(), end, picture_.data(), pictureBytes_);
    } else {
      ExpandRunLength<3>(stored_.data(), end, picture_.data(), pictureBytes_);
    }
  } else if (pixelBytes_ == 4) {
    SwapInPlace<4>(picture_.data(), pictureBytes_);
  } else {
    SwapInPlace<3>(picture_.data(), pictureBytes_);
  }
  return true;
}
