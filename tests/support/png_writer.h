// PNG files as the tests write them, through libpng.
#ifndef POMREL_TESTS_SUPPORT_PNG_WRITER_H
#define POMREL_TESTS_SUPPORT_PNG_WRITER_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <vector>

#include <png.h>

#include "file_bytes.h"

struct PngLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;             // Adam7
  std::vector<png_color> palette;      // a PLTE chunk when not empty
  std::vector<png_byte> transparency;  // a tRNS chunk of the palette's alphas when not empty
  std::vector<png_text> texts;         // text chunks, as png_set_text takes them
  size_t compressionBufferSize = 0;    // the most an IDAT chunk holds; 0: libpng's own
  bool headerOnly = false;             // the signature and the chunks before the image data
};

// The rows, top first: row(y) gives row y's bytes as PNG stores them. An
// interlaced picture asks for every row once per pass. Empty when libpng
// fails.
Bytes EncodePng(const PngLayout& layout, const std::function<const unsigned char*(uint32_t)>& row);

#endif
