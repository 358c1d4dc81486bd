// One decoder through ImageLoader::ReadImageBytes: libFuzzer's bytes, made
// recognisable as that decoder's format.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "image_loader.h"
#include "recognisable.h"

static void CountProgress(float, int) {}

// Reads the picture as the upload would (24 and 32 bits are the depths that
// reach a texture), so that the sanitizers see a buffer smaller than its
// description says.
static unsigned SumPixels(const ImageLoader& loader) {
  if (!HoldsUploadablePicture(&loader)) return 0;
  uint64_t size = (uint64_t)loader.width * loader.height * (loader.bitsPerPixel / 8u);
  unsigned sum = 0;
  for (uint64_t i = 0; i < size; i += 61) sum += loader.pixels[i];
  if (size != 0) sum += loader.pixels[size - 1];
  return sum;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> file(data, data + size);
  MakeRecognisable(&file);
  ImageLoader loader;
  loader.progress = CountProgress;
  loader.ReadImageBytes(file.data(), file.size(), 0);
  volatile unsigned sum = SumPixels(loader);
  (void)sum;
  return 0;
}
