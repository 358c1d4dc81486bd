/*
 * Feeds a layout and a row callback to libpng and gathers the output in memory through a write
 * callback. EncodePng owns the buffer and WritePng only points to it, so an error in libpng jumps
 * back into WritePng, becomes false, and the half-written bytes are dropped for an empty result.
 * The palette, transparency and texts must be set before png_write_info, which writes them out.
 */
#include "png_writer.h"

namespace {

void AppendPngBytes(png_structp writer, png_bytep data, png_size_t size) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(writer));
  out->insert(out->end(), data, data + size);
}

// Nothing but plain values lives here, so that the long jump of libpng's
// errors leaves nothing behind.
bool WritePng(const PngLayout& layout, const std::function<const unsigned char*(uint32_t)>& row,
              Bytes* out) {
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(writer);
  if (setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    return false;
  }
  png_set_write_fn(writer, out, AppendPngBytes, nullptr);
  if (layout.compressionBufferSize != 0) {
    png_set_compression_buffer_size(writer, layout.compressionBufferSize);
  }
  png_set_IHDR(writer, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) {
    png_set_PLTE(writer, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  if (!layout.transparency.empty()) {
    png_set_tRNS(writer, info, layout.transparency.data(),
                 static_cast<int>(layout.transparency.size()), nullptr);
  }
  if (!layout.texts.empty()) {
    png_set_text(writer, info, layout.texts.data(), static_cast<int>(layout.texts.size()));
  }
  png_write_info(writer, info);
  // A header-only file stops here, with neither IDAT nor IEND.
  if (!layout.headerOnly) {
    // Adam7 gives 7 passes, otherwise 1, and libpng picks each pass's pixels out of full rows: a
    // 16-row interlaced picture calls row 112 times, so row(y) must give the same bytes every
    // time.
    int passes = png_set_interlace_handling(writer);
    for (int pass = 0; pass < passes; ++pass) {
      for (uint32_t y = 0; y < layout.height; ++y) png_write_row(writer, row(y));
    }
    png_write_end(writer, nullptr);
  }
  png_destroy_write_struct(&writer, &info);
  return true;
}

}  // namespace

Bytes EncodePng(const PngLayout& layout, const std::function<const unsigned char*(uint32_t)>& row) {
  Bytes out;
  return WritePng(layout, row, &out) ? out : Bytes();
}
