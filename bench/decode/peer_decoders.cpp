/*
 * Wraps each decoding library in a function that turns a file into a PeerPicture. A failure shows
 * only as null pixels; the size fields may already be filled in by then, so callers have to test
 * the pointer. The JPEG path decodes from a copy of the file in memory, while the others leave the
 * reading to their library.
 */
#include "peer_decoders.h"

#include <png.h>
#include <spng.h>
#include <stb/stb_image.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "file_bytes.h"

PeerPicture StbLoad(const char* path) {
  PeerPicture picture;
  // The final 0 asks for no conversion, so channels is what the file holds.
  picture.pixels = stbi_load(path, &picture.width, &picture.height, &picture.channels, 0);
  return picture;
}

void StbFree(PeerPicture* picture) {
  stbi_image_free(picture->pixels);
  picture->pixels = nullptr;
}

PeerPicture TurboJpegLoad(const char* path) {
  PeerPicture picture;
  std::vector<unsigned char> file = ReadFileBytes(path);
  if (file.empty()) return picture;
  unsigned char* data = file.data();
  unsigned long size = static_cast<unsigned long>(file.size());
  tjhandle decompressor = tjInitDecompress();
  int subsampling = 0, colourSpace = 0;
  if (decompressor != nullptr &&
      tjDecompressHeader3(decompressor, data, size, &picture.width, &picture.height, &subsampling,
                          &colourSpace) == 0) {
    picture.channels = 3;
    picture.bottomUp = true;
    picture.pixels = static_cast<unsigned char*>(
        std::malloc(static_cast<size_t>(picture.width) * picture.height * 3));
    // The pitch of 0 means tightly packed rows of width * 3 bytes, which is exactly what was
    // allocated.
    if (picture.pixels != nullptr &&
        tjDecompress2(decompressor, data, size, picture.pixels, picture.width, 0, picture.height,
                      TJPF_RGB, TJFLAG_BOTTOMUP) != 0) {
      std::free(picture.pixels);
      picture.pixels = nullptr;
    }
  }
  // Reached after a failed header or decode as well, so the handle is released on each path.
  if (decompressor != nullptr) tjDestroy(decompressor);
  return picture;
}

PeerPicture LibpngSimplifiedLoad(const char* path, int channels) {
  PeerPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return picture;
  // The format must be set before the size and stride macros below, which compute from it: 1024
  // pixels of RGB make a stride of 3072, of RGBA 4096.
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  picture.pixels = static_cast<unsigned char*>(std::malloc(PNG_IMAGE_SIZE(image)));
  png_int_32 stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  // With a negative stride libpng still takes the start of the buffer, and puts the picture's top
  // row at its end.
  if (picture.pixels == nullptr ||
      !png_image_finish_read(&image, nullptr, picture.pixels, -stride, nullptr)) {
    std::free(picture.pixels);
    picture.pixels = nullptr;
    // Needed when malloc failed, as libpng then still holds its read state.
    png_image_free(&image);
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.channels = channels;
  picture.bottomUp = true;
  return picture;
}

PeerPicture SpngLoad(const char* path, int channels) {
  PeerPicture picture;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return picture;
  spng_ctx* context = spng_ctx_new(0);
  int format = channels == 4 ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
  size_t size = 0;
  spng_ihdr header{};
  // The order is fixed: the context needs its file before it can give the header, and the decoded
  // size is what malloc gets.
  if (context != nullptr && spng_set_png_file(context, file) == 0 &&
      spng_get_ihdr(context, &header) == 0 &&
      spng_decoded_image_size(context, format, &size) == 0) {
    picture.pixels = static_cast<unsigned char*>(std::malloc(size));
    if (picture.pixels != nullptr &&
        spng_decode_image(context, picture.pixels, size, format, 0) != 0) {
      std::free(picture.pixels);
      picture.pixels = nullptr;
    }
    picture.width = static_cast<int>(header.width);
    picture.height = static_cast<int>(header.height);
    picture.channels = channels;
  }
  // The context reads from the file, so it goes first and the file is closed after it.
  spng_ctx_free(context);
  std::fclose(file);
  return picture;
}
