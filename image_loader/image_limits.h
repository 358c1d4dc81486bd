// What bounds a decode: every limit the decoders hold a file to, so that a
// small file cannot ask for gigabytes or for seconds of work, in one record.
// Each decode reads its limits from the record it is given; the loader keeps
// its own (ImageLoader::limits).
#ifndef POMREL_IMAGE_LOADER_IMAGE_LIMITS_H
#define POMREL_IMAGE_LOADER_IMAGE_LIMITS_H

#include <stdint.h>

struct ImageLimits {
  // No picture wider or taller than this is decoded: every decoder refuses
  // it after its header line, before it allocates, with "(tag) picture too
  // large: ...".
  uint32_t largestSide;
  // No picture buffer is larger than this, whatever its sides and depth
  // ("(tag) size not supported: ..."); a JPEG decode takes no more than this
  // for its picture and libjpeg's own buffers together.
  uint64_t largestPictureBytes;
  // A progressive or multi-scan JPEG of more scans than this stops with
  // "(jpeg) too many scans: more than N" and no picture.
  int mostJpegScans;
  // libjpeg gets at least this much for its buffers, whatever the picture
  // leaves of largestPictureBytes.
  uint64_t leastLibjpegBytes;
  // The most any PNG chunk that libpng still reads whole may take, and how
  // many of the chunks it keeps it keeps.
  uint32_t largestPngChunkBytes;
  uint32_t mostKeptPngChunks;
};

// The limits every loader starts with; image_limits.cpp gives each one's
// reason.
extern const ImageLimits kDefaultImageLimits;

// The same limits for a picture that goes to a texture of at most
// largestTextureSide a side: the side, and the buffer of an RGBA picture of
// that side, which no such texture exceeds.
ImageLimits LimitsForTextureSide(const ImageLimits* limits, uint32_t largestTextureSide);

#endif
