// The loader's ReadImageFile against its peers on the same files, and the
// upload against a bare glTexImage2D. The loader's log lines go to standard
// output, which is sent to /dev/null; Google Benchmark reports on standard
// error and into the file given by --benchmark_out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "bench_pictures.h"
#include "bench_registry.h"
#include "image_loader.h"
#include "peer_decoders.h"
#include "pixel_block_limit.h"

namespace {

// One load as the presentation makes it, with the buffer released afterwards.
bool LoadWithLoader(ImageLoader* loader, const char* path) {
  // The return value alone is not enough: a load counts only when the file was recognised and a
  // buffer came out of it.
  bool recognised = loader->ReadImageFile(path, 0);
  benchmark::DoNotOptimize(loader->pixels);
  bool produced = loader->pixels != NULL;
  free(loader->pixels);
  // The same loader serves the next iteration. If a later load left this pointer alone, a stale
  // value would pass for a picture and be freed twice.
  loader->pixels = NULL;
  return recognised && produced;
}

// A null on either side counts as a difference, so a failed decode fails the check instead of
// reaching memcmp.
bool SamePixels(const unsigned char* a, const unsigned char* b, size_t size) {
  return a != nullptr && b != nullptr && std::memcmp(a, b, size) == 0;
}

// The loader's picture against the peer it is held against, so that both do the same work.
bool CheckAgainstReference(const BenchPicture& picture, const std::string& path) {
  ImageLoader loader;
  if (!loader.ReadImageFile(path.c_str(), 0) || loader.pixels == NULL) {
    std::cerr << picture.file << ": the loader produced no picture\n";
    return false;
  }
  // Bytes in the loader's picture: 1024 x 1024 at 24 bits gives 1024 * 1024 * 3 = 3145728. The
  // cast comes first so that the whole product is computed in size_t.
  size_t size = (size_t)loader.width * loader.height * (loader.bitsPerPixel / 8u);
  bool same = false;
  const char* reference = "";
  if (picture.format == PictureFormat::kBmp || picture.format == PictureFormat::kTga) {
    reference = "the pixel-block limit";
    PixelBlockLimit limit(path, picture.format);
    // The order matters: the sizes must agree before memcmp reads that many bytes from both
    // buffers.
    same = limit.valid() && limit.Read() && limit.pictureBytes() == size &&
           SamePixels(limit.pixels(), loader.pixels, size);
  } else {
    // These two peers deliver the bottom row first, as the loader does, so the buffers can be
    // compared byte by byte. StbLoad and SpngLoad start at the top row and would not match this
    // way.
    PeerPicture peer = picture.format == PictureFormat::kJpeg
                           ? TurboJpegLoad(path.c_str())
                           : LibpngSimplifiedLoad(path.c_str(), picture.channels);
    reference = picture.format == PictureFormat::kJpeg ? "TurboJPEG" : "libpng's simplified API";
    same = (size_t)peer.width * peer.height * peer.channels == size &&
           SamePixels(peer.pixels, loader.pixels, size);
    free(peer.pixels);
  }
  if (!same)
    std::cerr << picture.file << ": the loader's pixels differ from " << reference << "'s\n";
  return same;
}

// The picture pointer is only stored here and handed to run when the benchmarks execute, so it
// must point into the static table and not at a copy.
void Register(const std::string& name, void (*run)(benchmark::State&, const BenchPicture*),
              const BenchPicture* picture) {
  benchmark::RegisterBenchmark(name.c_str(), run, picture)->Unit(benchmark::kMillisecond);
}

// The path and the loader are set up before the loop, which leaves the load and the release of its
// buffer as the timed work.
void RunLoader(benchmark::State& state, const BenchPicture* picture) {
  std::string path = PicturePath(*picture);
  ImageLoader loader;
  for (auto _ : state) {
    if (!LoadWithLoader(&loader, path.c_str())) state.SkipWithError("no picture");
  }
}

void RunStb(benchmark::State& state, const BenchPicture* picture) {
  std::string path = PicturePath(*picture);
  for (auto _ : state) {
    PeerPicture decoded = StbLoad(path.c_str());
    benchmark::DoNotOptimize(decoded.pixels);
    if (decoded.pixels == nullptr) state.SkipWithError("no picture");
    StbFree(&decoded);
  }
}

// The constructor parses the header and touches the buffers before the loop, so only Read is
// timed.
void RunLimit(benchmark::State& state, const BenchPicture* picture) {
  PixelBlockLimit limit(PicturePath(*picture), picture->format);
  for (auto _ : state) {
    if (!limit.Read()) state.SkipWithError("short read");
    benchmark::DoNotOptimize(limit.pixels());
  }
}

// The decoder is a template argument, so each instantiation is a plain function with the signature
// Register takes. The decoder must return a malloc buffer, since free releases it; StbLoad
// therefore has its own runner.
template <PeerPicture (*kLoad)(const char*)>
void RunPeer(benchmark::State& state, const BenchPicture* picture) {
  std::string path = PicturePath(*picture);
  for (auto _ : state) {
    PeerPicture decoded = kLoad(path.c_str());
    benchmark::DoNotOptimize(decoded.pixels);
    if (decoded.pixels == nullptr) state.SkipWithError("no picture");
    free(decoded.pixels);
  }
}

// The same for decoders that must be told the channel count: 3 asks for RGB, 4 for RGBA, taken
// from the table so that the output matches the loader's layout.
template <PeerPicture (*kLoad)(const char*, int)>
void RunPngPeer(benchmark::State& state, const BenchPicture* picture) {
  std::string path = PicturePath(*picture);
  for (auto _ : state) {
    PeerPicture decoded = kLoad(path.c_str(), picture->channels);
    benchmark::DoNotOptimize(decoded.pixels);
    if (decoded.pixels == nullptr) state.SkipWithError("no picture");
    free(decoded.pixels);
  }
}

}  // namespace

bool RegisterDecodeBenchmarks() {
  bool allSame = true;
  for (const BenchPicture& picture : BenchPictures()) {
    // The check stands left of && so that it runs for each picture even after one has failed, and
    // every mismatch is reported. With the operands swapped, the first false would skip the rest.
    allSame = CheckAgainstReference(picture, PicturePath(picture)) && allSame;
    std::string prefix = std::string("decode/") + picture.file + "/";
    Register(prefix + "pomrel", RunLoader, &picture);
    Register(prefix + "stb_image", RunStb, &picture);
    // The extra rivals depend on the format: the raw read limit for BMP and TGA, a dedicated
    // library for JPEG and two of them for PNG.
    switch (picture.format) {
      case PictureFormat::kBmp:
      case PictureFormat::kTga: Register(prefix + "limit", RunLimit, &picture); break;
      case PictureFormat::kJpeg:
        Register(prefix + "turbojpeg", RunPeer<TurboJpegLoad>, &picture);
        break;
      case PictureFormat::kPng:
        Register(prefix + "libpng-simplified", RunPngPeer<LibpngSimplifiedLoad>, &picture);
        Register(prefix + "libspng", RunPngPeer<SpngLoad>, &picture);
        break;
    }
  }
  return allSame;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // This has to precede the registration below, which already runs the loader once per picture for
  // its check.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  // Both results are taken before either is tested, so a failed picture check does not hide a
  // missing OpenGL context.
  bool decodeChecked = RegisterDecodeBenchmarks();
  bool uploadReady = RegisterUploadBenchmarks();
  if (!decodeChecked || !uploadReady) return 1;
  benchmark::ConsoleReporter console;
  // The console reporter writes to standard output by default, which by now leads to /dev/null.
  console.SetOutputStream(&std::cerr);
  console.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&console);
  benchmark::Shutdown();
  return 0;
}
