/*
 * Writes a canvas through libpng into memory, one RGB row after another, with any failure giving
 * an empty result.
 */
#include "png_file.h"

#include <png.h>

namespace {

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Passed instead of null, for which libpng would put in its own flush, one that takes the io
// pointer for a FILE.
void NoFlush(png_structp) {}

}  // namespace

Bytes PngFile(const Canvas& canvas) {
  // This and out are made before setjmp, so that a jump back skips no destructor.
  const Bytes rgb = CanvasRgb(canvas);
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Null when either creation failed; destroying accepts a null writer.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return Bytes();
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Bytes();
  }
  png_set_write_fn(png, &out, AppendToBytes, NoFlush);
  png_set_IHDR(png, info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height; ++y) {
    png_write_row(png, &rgb[static_cast<size_t>(y) * canvas.width * 3]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
