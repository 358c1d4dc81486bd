// plain-decode PICTURE OUT.pam: the plainest whole program that does what
// decode-image does, on stb_image: decode, then write the picture as a PAM
// file, top row first. decode-image's start-up and decode are held against it.
#include <stb/stb_image.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: plain-decode PICTURE OUT.pam\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 0);
  if (pixels == nullptr || (channels != 3 && channels != 4)) return 1;
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", width,
               height, channels, channels == 4 ? "RGB_ALPHA" : "RGB");
  std::fwrite(pixels, 1, static_cast<size_t>(width) * height * channels, out);
  stbi_image_free(pixels);
  return std::fclose(out) == 0 ? 0 : 1;
}
