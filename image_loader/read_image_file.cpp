#include <png.h>
#include <string.h>

#include "image_loader.h"

// The last 18 bytes of a TGA 2.0 file: the signature and its terminating zero.
static const char kTgaFooterSignature[18] = "TRUEVISION-XFILE.";
// A file shorter than the TGA footer is never recognised, so that none of
// the tests below looks at bytes the file does not have.
static const long kShortestRecognisedFile = 18;

static long FileLength(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  long length = ftell(file);
  rewind(file);
  return length;
}

static bool HasTgaFooter(FILE* file) {
  unsigned char footer[18];
  if (fseek(file, -18, SEEK_END) != 0) return false;
  if (fread(footer, 1, sizeof footer, file) != sizeof footer) return false;
  return memcmp(footer, kTgaFooterSignature, sizeof footer) == 0;
}

bool ImageLoader::ReadImageFile(const char* path, int index) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) {
    printf("(zolt) sorry, couldnt open %s!\n", path);
    char text[256];
    sprintf(text, "Could not open file: %.200s", path);
    MessageBoxA(NULL, text, "(zolt) Load", MB_OK);
    return false;
  }

  unsigned char sniff[10] = {0};
  size_t sniffed = fread(sniff, 1, sizeof sniff, file);
  rewind(file);
  if (sniffed < sizeof sniff || FileLength(file) < kShortestRecognisedFile) {
    fclose(file);
    return false;
  }

  if (sniff[0] == 'B' && sniff[1] == 'M') {
    DecodeBmp(file, index);
  } else if (memcmp(sniff + 6, "JFIF", 4) == 0) {
    DecodeJpeg(file, index);
  } else if (png_sig_cmp(sniff, 0, 8) == 0) {
    DecodePng(file, index);
  } else if (HasTgaFooter(file)) {
    rewind(file);
    DecodeTga(file, index);
  } else {
    fclose(file);
    return false;
  }
  fclose(file);
  return true;
}
