// decode-image PICTURE OUT.pam
//
// Reads PICTURE the way the presentation's image loader does (the same log
// lines on standard output, no OpenGL) and writes a 24- or 32-bit result as
// a PAM file, top row first. PICTURE "-" reads the picture's bytes from
// standard input. Exit status: 0 written, 1 no picture that would be
// uploaded, 2 wrong arguments.
#include <stdio.h>
#include <string.h>

#include "file_bytes.h"
#include "image_loader.h"

static bool ReadPicture(ImageLoader* loader, const char* picture) {
  if (strcmp(picture, "-") != 0) return loader->ReadImageFile(picture, 0);
  Bytes bytes = ReadFileBytes("/dev/stdin");
  return loader->ReadImageBytes(bytes.data(), bytes.size(), 0);
}

static bool WritePam(const ImageLoader& loader, const char* path) {
  FILE* out = fopen(path, "wb");
  if (out == NULL) {
    fprintf(stderr, "decode-image: cannot write %s\n", path);
    return false;
  }
  bool alpha = loader.bitsPerPixel == 32;
  size_t rowBytes = (size_t)loader.width * (alpha ? 4 : 3);
  fprintf(out, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", loader.width,
          loader.height, alpha ? 4 : 3, alpha ? "RGB_ALPHA" : "RGB");
  // The loader's buffer holds the bottom row first.
  for (uint32_t row = loader.height; row-- > 0;) {
    fwrite(loader.pixels + (size_t)row * rowBytes, 1, rowBytes, out);
  }
  bool written = !ferror(out);
  if (fclose(out) != 0) written = false;
  if (!written) {
    fprintf(stderr, "decode-image: cannot write %s\n", path);
    remove(path);
  }
  return written;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: decode-image PICTURE OUT.pam\n");
    return 2;
  }
  ImageLoader loader;
  if (!ReadPicture(&loader, argv[1])) {
    fprintf(stderr, "decode-image: %s was not read\n", argv[1]);
    return 1;
  }
  fflush(stdout);
  if (!HoldsUploadablePicture(&loader)) {
    fprintf(stderr, "decode-image: %s yields no picture that would be uploaded\n", argv[1]);
    return 1;
  }
  if (loader.width == 0 || loader.height == 0) {
    fprintf(stderr, "decode-image: %s holds an empty picture\n", argv[1]);
    return 1;
  }
  return WritePam(loader, argv[2]) ? 0 : 1;
}
