#include <png.h>
#include <string.h>

#include "byte_source.h"
#include "image_loader.h"

// The last 18 bytes of a TGA 2.0 file: the signature and its terminating zero.
static const char kTgaFooterSignature[18] = "TRUEVISION-XFILE.";

static bool HasTgaFooter(ByteSource* source) {
  unsigned char footer[18];
  if (!SeekSource(source, -18, SEEK_END)) return false;
  if (ReadSourceBytes(source, footer, sizeof footer) != sizeof footer) return false;
  return memcmp(footer, kTgaFooterSignature, sizeof footer) == 0;
}

bool ImageLoader::ReadImageFile(const char* path, int index) {
  return ReadImageFile(path, index, &limits);
}

bool ImageLoader::ReadImageFile(const char* path, int index, const ImageLimits* within) {
  FILE* file = OpenRegularFile(path);
  if (file == NULL) {
    printf("(zolt) sorry, couldnt open %s!\n", path);
    char text[256];
    sprintf(text, "Could not open file: %.200s", path);
    // Topmost (system-modal), above a full-screen window that is topmost too.
    MessageBoxA(NULL, text, "(zolt) Load", MB_OK | MB_SYSTEMMODAL);
    return false;
  }
  ByteSource source;
  StartFileSource(&source, file);
  bool decoded = ReadImageSource(&source, index, within);
  fclose(file);
  return decoded;
}

bool ImageLoader::ReadImageBytes(const unsigned char* data, size_t size, int index) {
  ByteSource source;
  StartMemorySource(&source, data, size);
  return ReadImageSource(&source, index, &limits);
}

// Each test looks only at bytes the file has: a file shorter than the ten
// sniffed bytes can still start with "BM", but it has no "JFIF" at bytes 6
// to 9, no PNG signature and no TGA footer.
bool ImageLoader::ReadImageSource(ByteSource* source, int index, const ImageLimits* within) {
  unsigned char sniff[10] = {0};
  size_t sniffed = ReadSourceBytes(source, sniff, sizeof sniff);
  RewindSource(source);

  if (sniffed >= 2 && sniff[0] == 'B' && sniff[1] == 'M') {
    DecodeBmp(source, index, within);
  } else if (sniffed >= 10 && memcmp(sniff + 6, "JFIF", 4) == 0) {
    DecodeJpeg(source, index, within);
  } else if (sniffed >= 8 && png_sig_cmp(sniff, 0, 8) == 0) {
    DecodePng(source, index, within);
  } else if (HasTgaFooter(source)) {
    RewindSource(source);
    DecodeTga(source, index, within);
  } else {
    return false;
  }
  return true;
}
