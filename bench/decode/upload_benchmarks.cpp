// LoadIntoTexture against ReadImageFile followed by a bare glTexImage2D of the
// buffer it produced, in the same context; the bare upload of an already
// decoded buffer alone shows how much of LoadIntoTexture is the upload.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "bench_pictures.h"
#include "bench_registry.h"
#include "image_loader.h"
#include "offscreen_context.h"

namespace {

GLenum FormatOf(const ImageLoader& loader) { return loader.bitsPerPixel == 32 ? GL_RGBA : GL_RGB; }

// Uploads to whichever texture is bound, so the caller binds first. Internal and source format are
// the same, chosen by the loader's depth.
void BareUpload(const ImageLoader& loader) {
  glTexImage2D(GL_TEXTURE_2D, 0, (GLint)FormatOf(loader), (GLsizei)loader.width,
               (GLsizei)loader.height, 0, FormatOf(loader), GL_UNSIGNED_BYTE, loader.pixels);
}

// What one upload benchmark needs, bundled because the run functions take a single pointer.
struct UploadCase {
  const BenchPicture* picture;
  GLuint texture;
};

void RunLoadIntoTexture(benchmark::State& state, UploadCase* upload) {
  std::string path = PicturePath(*upload->picture);
  ImageLoader loader;
  for (auto _ : state) loader.LoadIntoTexture(upload->texture, path.c_str(), 0);
  // Waits for the queued OpenGL work after the timed loop, so that it does not run on into the
  // next benchmark.
  glFinish();
}

void RunReadThenBareUpload(benchmark::State& state, UploadCase* upload) {
  std::string path = PicturePath(*upload->picture);
  ImageLoader loader;
  for (auto _ : state) {
    loader.ReadImageFile(path.c_str(), 0);
    glBindTexture(GL_TEXTURE_2D, upload->texture);
    BareUpload(loader);
    // glTexImage2D has taken its copy of the pixels by the time it returns, so the buffer can go
    // at once.
    free(loader.pixels);
    loader.pixels = NULL;
  }
  glFinish();
}

void RunBareUploadOnly(benchmark::State& state, UploadCase* upload) {
  ImageLoader loader;
  // Decoded and bound once before the loop, which leaves the upload alone to be timed. The buffer
  // has to stay alive through all iterations.
  loader.ReadImageFile(PicturePath(*upload->picture).c_str(), 0);
  glBindTexture(GL_TEXTURE_2D, upload->texture);
  for (auto _ : state) BareUpload(loader);
  glFinish();
}

void Register(const std::string& name, void (*run)(benchmark::State&, UploadCase*),
              UploadCase* upload) {
  // Wall-clock time decides the iteration count, as this thread's CPU time would leave out any
  // waiting on the driver.
  benchmark::RegisterBenchmark(name.c_str(), run, upload)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

bool RegisterUploadBenchmarks() {
  // The context must be current before glGenTextures below, and stays so for the runs later.
  if (!MakeOffscreenContextCurrent()) return false;
  // Static, since the registered benchmarks keep pointers to these cases after this function
  // returns.
  static UploadCase cases[2];
  const char* files[2] = {"bmp-24.bmp", "tga-32.tga"};
  for (int i = 0; i < 2; ++i) {
    for (const BenchPicture& picture : BenchPictures()) {
      // The std::string makes this compare the text and not two pointers. Both names must occur in
      // the table, or picture stays null and the runs would dereference it.
      if (files[i] == std::string(picture.file)) cases[i].picture = &picture;
    }
    glGenTextures(1, &cases[i].texture);
    std::string prefix = std::string("upload/") + files[i] + "/";
    Register(prefix + "pomrel", RunLoadIntoTexture, &cases[i]);
    Register(prefix + "read+glTexImage2D", RunReadThenBareUpload, &cases[i]);
    Register(prefix + "glTexImage2D-only", RunBareUploadOnly, &cases[i]);
  }
  return true;
}
