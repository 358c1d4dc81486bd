#include "image_limits.h"

// The buffer of an RGBA picture of the given side: the most any texture of
// that side holds.
static uint64_t RgbaPictureBytes(uint32_t side) { return (uint64_t)side * side * 4; }

const ImageLimits kDefaultImageLimits = {
    // The side every texture implementation of our time takes; an OpenGL
    // context says otherwise for its own uploads (LimitsForTextureSide).
    16384,
    // An RGBA picture of the largest side, 1 GiB: no texture takes more, and
    // a deep TGA within the largest sides could otherwise still ask for
    // gigabytes. libjpeg keeps a progressive picture's coefficients whole;
    // a 158-byte file claiming 16384 x 16000 made it take 1.26 GB.
    16384ull * 16384 * 4,
    // Each scan is a pass over the blocks of the whole picture and an empty
    // one costs a file a few bytes; real encoders write a dozen at most.
    100,
    // 16 MiB: room for the row buffers of a single-scan decode, a few
    // megabytes at the largest side, however little the picture leaves.
    16ull * 1024 * 1024,
    // 1 MiB: a palette, the largest chunk the decoder uses, takes 768 bytes.
    // At its defaults libpng inflates and keeps every text chunk: 100 zTXt
    // chunks in 770 KB took 776 MB.
    1024 * 1024,
    // 32: the few chunks a picture needs, far from libpng's default of 1000.
    32,
};

ImageLimits LimitsForTextureSide(const ImageLimits* limits, uint32_t largestTextureSide) {
  ImageLimits texture = *limits;
  texture.largestSide = largestTextureSide;
  texture.largestPictureBytes = RgbaPictureBytes(largestTextureSide);
  return texture;
}
