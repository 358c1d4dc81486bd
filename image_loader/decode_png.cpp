#include <png.h>

#include "byte_source.h"
#include "image_loader.h"
#include "picture_buffer.h"

// libpng asks for exactly the bytes it needs; a source that cannot give them
// all is an error, as with libpng's own file reading.
static void ReadPngBytes(png_structp reader, png_bytep out, png_size_t count) {
  ByteSource* source = (ByteSource*)png_get_io_ptr(reader);
  if (ReadSourceBytes(source, out, count) != count) png_error(reader, "Read Error");
}

// Chunks the decoder never uses, each of which libpng would otherwise inflate
// and keep (text and profiles of up to megabytes each): libpng skips them.
static const png_byte kIgnoredChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
static const int kIgnoredChunkCount =
    (int)(sizeof kIgnoredChunks / 5);  // 4 letters and a zero each

void ImageLoader::DecodePng(ByteSource* source, int index, const ImageLimits* within) {
  StartDamageRecord(this);
  png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  if (reader == NULL) return;
  png_infop info = png_create_info_struct(reader);
  if (info == NULL) {
    png_destroy_read_struct(&reader, NULL, NULL);
    return;
  }
  png_set_sig_bytes(reader, 0);
  // libpng's errors return here; the rows read so far stay in the buffer,
  // the others stay zero.
  if (setjmp(png_jmpbuf(reader))) {
    codecComplaint = "libpng";
    png_destroy_read_struct(&reader, &info, NULL);
    return;
  }

  png_set_read_fn(reader, source, ReadPngBytes);
  png_set_keep_unknown_chunks(reader, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
  png_set_chunk_malloc_max(reader, within->largestPngChunkBytes);
  png_set_chunk_cache_max(reader, within->mostKeptPngChunks);
  // Some writers declare a smaller zlib window than their data refers back
  // to; inflating with the largest window reads such files whole, as the
  // other decoders do, and changes nothing for the rest.
  png_set_option(reader, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
  png_read_info(reader, info);
  png_uint_32 pngWidth = 0;
  png_uint_32 pngHeight = 0;
  int bitDepth = 0;
  int colourType = 0;
  int interlaceMethod = 0;
  png_get_IHDR(reader, info, &pngWidth, &pngHeight, &bitDepth, &colourType, &interlaceMethod, NULL,
               NULL);
  height = pngHeight;
  width = pngWidth;
  bitsPerPixel = (uint16_t)(png_get_channels(reader, info) * bitDepth);
  printf("(png) width: %d, height: %d, bpp: %d\n", (int)width, (int)height, bitsPerPixel);
  if (!AcceptPictureSize(this, within, "png", width, height)) {
    png_destroy_read_struct(&reader, &info, NULL);
    return;
  }
  // A picture of any other depth never reaches a texture, so its rows are
  // not decoded; its description stays as recorded.
  if (!IsUploadedDepth(bitsPerPixel)) {
    ReleasePixels(this);
    png_destroy_read_struct(&reader, &info, NULL);
    return;
  }

  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(reader);
  if (bitDepth == 16) png_set_strip_16(reader);
  // Recorded as 32 bits, so it goes to the upload as RGBA: give it true RGBA rows.
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA && bitDepth == 16) png_set_gray_to_rgb(reader);
  int passes = png_set_interlace_handling(reader);
  png_read_update_info(reader, info);

  // The size of the rows libpng delivers after the transformations above.
  png_size_t rowBytes = png_get_rowbytes(reader, info);
  if (!AllocatePicture(this, within, "png", width, height, rowBytes)) {
    png_destroy_read_struct(&reader, &info, NULL);
    return;
  }

  // Each interlace pass fills in more pixels of the same rows; a row is
  // whole once the last pass has read it.
  uint64_t rowsTotal = (uint64_t)passes * height;
  uint64_t rowsRead = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (uint32_t n = height; n-- > 0;) {
      png_read_row(reader, pixels + (uint64_t)n * rowBytes, NULL);
      ReportProgress(this, ++rowsRead, rowsTotal, index);
      if (pass == passes - 1) rowsFromFile = height - n;
    }
  }
  png_read_end(reader, info);
  png_destroy_read_struct(&reader, &info, NULL);
}
