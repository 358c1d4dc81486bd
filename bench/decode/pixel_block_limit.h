// The fastest a BMP or TGA can be read through the stream: one fread of the
// stored pixel block into a buffer that is already paged in, then the
// red-blue swap with the loader's own swap (for run-length TGA, the packets
// expanded and swapped in memory). The header is parsed once beforehand,
// outside the timing.
#ifndef POMREL_BENCH_PIXEL_BLOCK_LIMIT_H
#define POMREL_BENCH_PIXEL_BLOCK_LIMIT_H

#include <string>
#include <vector>

#include "bench_pictures.h"

class PixelBlockLimit {
 public:
  PixelBlockLimit(const std::string& path, PictureFormat format);

  // False when the header could not be read.
  bool valid() const { return pictureBytes_ != 0; }

  // One read of the picture; false on a short read.
  bool Read();

  // The picture as the loader holds it: bottom row first, red first.
  const unsigned char* pixels() const { return picture_.data(); }
  size_t pictureBytes() const { return pictureBytes_; }

 private:
  std::string path_;
  long offset_ = 0;
  size_t storedBytes_ = 0;
  size_t pictureBytes_ = 0;
  unsigned pixelBytes_ = 0;
  bool runLength_ = false;
  std::vector<unsigned char> stored_;
  std::vector<unsigned char> picture_;
};

#endif
