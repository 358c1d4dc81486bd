// write-hostile-inputs DIR: writes the hostile files of hostile_inputs.h into
// DIR, each beside an honest file of its kind, for the end-to-end runs and
// scripts/bench. Files already there are kept.
#include <stdio.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "hostile_inputs.h"

namespace {

const size_t kMegabyte = 1024 * 1024;

// The maker is held as a function, so that a file's bytes are built only when the file is to be
// written.
struct Made {
  const char* name;
  std::function<Bytes()> make;
};

// The cost lies in what a loader does with these, not in their size: 100 chunks of 7900000 bytes
// inflate to 790 MB, 3999 entries copied one by one would take nearly 4 GiB from one 1 MiB sample,
// and 65534 orders of 1024 rows make 67106816 rows to walk.
const Made kFiles[] = {
    {"jpeg-1000-empty-scans-4096.jpg", [] { return JpegOfEmptyScans(4096, 4096, 1000); }},
    {"jpeg-honest-progressive-4096.jpg", [] { return ProgressiveGreyJpeg(4096, 4096); }},
    {"jpeg-one-empty-scan-16384x16000.jpg", [] { return JpegOfEmptyScans(16384, 16000, 1); }},
    {"jpeg-honest-progressive-8192x8000.jpg", [] { return ProgressiveGreyJpeg(8192, 8000); }},
    {"png-100-text-chunks.png", [] { return PngWithTextChunks(100, 7900000); }},
    {"png-honest-4x4.png", [] { return PngWithTextChunks(0, 0); }},
    {"png-1-bit-16384.png", [] { return OneBitPalettePng(16384); }},
    {"it-3999-shared-samples.it", [] { return ItOfSharedSample(3999, kMegabyte); }},
    {"it-honest-one-sample.it", [] { return ItOfSharedSample(1, kMegabyte); }},
    {"s3m-99-shared-samples.s3m", [] { return S3mOfSharedSample(99, 8 * kMegabyte); }},
    {"s3m-honest-one-sample.s3m", [] { return S3mOfSharedSample(1, 8 * kMegabyte); }},
    {"it-65534-orders.it", [] { return ItOfLongSong(65534, 1024); }},
    {"it-honest-one-order.it", [] { return ItOfLongSong(1, 1024); }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: write-hostile-inputs DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  // The result is not looked at, since DIR may well exist already; parent directories are not
  // created.
  mkdir(dir.c_str(), 0755);
  for (const Made& file : kFiles) {
    std::string path = dir + "/" + file.name;
    struct stat existing;
    // Only the name is compared: after a change to a maker, the old file must be deleted to get
    // the new one.
    if (stat(path.c_str(), &existing) == 0) continue;
    if (!WriteFileBytes(path, file.make())) {
      perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
