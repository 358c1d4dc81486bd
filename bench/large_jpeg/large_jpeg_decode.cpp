// large-jpeg-decode {loader|limit} PICTURE: decodes PICTURE once and exits,
// writing nothing, so that a whole-process measurement of it is the decode
// alone.
//   loader  ImageLoader::ReadImageFile, as the presentation reads a picture.
//   limit   libjpeg decoding the file into one buffer of its own (width x
//           height x 3 bytes, allocated once), rows top-down and as many per
//           call as libjpeg gives: the least any loader on libjpeg can do to
//           hold the whole picture in memory.
// The exit status is 0 when a picture was decoded.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "image_loader.h"

namespace {

int DecodeWithLibjpeg(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 1;
  jpeg_decompress_struct decompressor;
  jpeg_error_mgr errors;
  decompressor.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decompressor);
  jpeg_stdio_src(&decompressor, file);
  jpeg_read_header(&decompressor, TRUE);
  decompressor.out_color_space = JCS_RGB;
  jpeg_start_decompress(&decompressor);
  size_t rowBytes = static_cast<size_t>(decompressor.output_width) * 3;
  auto* pixels = static_cast<unsigned char*>(std::malloc(rowBytes * decompressor.output_height));
  if (pixels == nullptr) return 1;
  constexpr int kRowsPerCall = 16;
  JSAMPROW rows[kRowsPerCall];
  while (decompressor.output_scanline < decompressor.output_height) {
    JDIMENSION first = decompressor.output_scanline;
    JDIMENSION count = decompressor.output_height - first;
    if (count > kRowsPerCall) count = kRowsPerCall;
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + (first + i) * rowBytes;
    if (jpeg_read_scanlines(&decompressor, rows, count) == 0) break;
  }
  jpeg_finish_decompress(&decompressor);
  jpeg_destroy_decompress(&decompressor);
  std::fclose(file);
  // Read back, so that the compiler cannot drop the writes into the buffer.
  volatile unsigned char middle = pixels[rowBytes * (decompressor.output_height / 2)];
  static_cast<void>(middle);
  std::free(pixels);
  return 0;
}

int DecodeWithLoader(const char* path) {
  ImageLoader loader;
  if (!loader.ReadImageFile(path, 0)) return 1;
  return loader.pixels != nullptr ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "loader") != 0 && std::strcmp(argv[1], "limit") != 0)) {
    std::fprintf(stderr, "usage: large-jpeg-decode {loader|limit} PICTURE\n");
    return 2;
  }
  return std::strcmp(argv[1], "loader") == 0 ? DecodeWithLoader(argv[2])
                                             : DecodeWithLibjpeg(argv[2]);
}
