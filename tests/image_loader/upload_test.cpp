// The upload into a real OpenGL context: Mesa, offscreen through EGL's
// surfaceless platform, with the textures read back.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include "captured_output.h"
#include "loader_fixtures.h"

namespace {

class OffscreenContext {
 public:
  OffscreenContext() {
    display_ = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return;
    if (!eglBindAPI(EGL_OPENGL_API)) return;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0) return;
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) return;
    current_ = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  ~OffscreenContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display stays initialised for the rest of the process, as a
    // program's would: terminating it unloads Mesa's driver, and what the
    // driver's compiler set up once per process would then show as leaked.
  }
  bool current() const { return current_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool current_ = false;
};

struct TextureState {
  GLint width = -1, height = -1, internalFormat = -1, minFilter = -1, magFilter = -1;
};

TextureState StateOf(GLuint name) {
  TextureState state;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &state.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &state.height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &state.internalFormat);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &state.minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &state.magFilter);
  return state;
}

// The texture's pixels, read back with tightly packed rows.
Bytes TexturePixels(GLuint name, GLenum format, int channels) {
  TextureState state = StateOf(name);
  Bytes pixels((size_t)state.width * state.height * channels);
  GLint packAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  return pixels;
}

class Upload : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context_.current()) << "no surfaceless Mesa context";
    glGenTextures(2, names_);
  }
  void TearDown() override {
    if (context_.current()) glDeleteTextures(2, names_);
  }
  std::string LoadCapturingLog(ImageLoader* loader, GLuint name, const char* path) {
    return StdoutOf([&] { loader->LoadIntoTexture(name, path, 0); });
  }

  OffscreenContext context_;
  GLuint names_[2] = {0, 0};
};

struct UploadCase {
  const char* name;
  uint32_t width;
  uint32_t height;
  int channels;
  GLint previousAlignment;
};

class UploadPicture : public Upload, public testing::WithParamInterface<UploadCase> {};

// Each picture arrives with its own size and format, its exact pixels and
// linear filters; rows that are not a multiple of 4 bytes long arrive intact
// and the caller's unpack alignment is left as it was.
TEST_P(UploadPicture, TextureHoldsThePicture) {
  const UploadCase& c = GetParam();
  TempFile file(c.channels == 3 ? PatternBmp(c.width, c.height) : PatternPng(c.width, c.height, 4));
  glPixelStorei(GL_UNPACK_ALIGNMENT, c.previousAlignment);
  ImageLoader loader;
  std::string log = LoadCapturingLog(&loader, names_[1], file.path());
  EXPECT_EQ(log.rfind("(zolt) loading file: " + std::string(file.path()) + " into texture " +
                          std::to_string(names_[1]) + "\n",
                      0),
            0u)
      << log;
  EXPECT_EQ(loader.pixels, nullptr);
  ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

  TextureState state = StateOf(names_[1]);
  EXPECT_EQ(state.width, (GLint)c.width);
  EXPECT_EQ(state.height, (GLint)c.height);
  EXPECT_EQ(state.internalFormat, c.channels == 3 ? GL_RGB : GL_RGBA);
  EXPECT_EQ(state.minFilter, GL_LINEAR);
  EXPECT_EQ(state.magFilter, GL_LINEAR);
  EXPECT_EQ(TexturePixels(names_[1], c.channels == 3 ? GL_RGB : GL_RGBA, c.channels),
            ExpectedPattern(c.width, c.height, c.channels));
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, c.previousAlignment);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, UploadPicture,
    testing::Values(UploadCase{"Rgb4", 4, 3, 3, 4}, UploadCase{"Rgb3", 3, 5, 3, 4},
                    UploadCase{"Rgb5AfterAlignment2", 5, 2, 3, 2}, UploadCase{"Rgb1", 1, 7, 3, 8},
                    UploadCase{"Rgba3", 3, 4, 4, 4}),
    [](const testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

TEST_F(Upload, BatchWithAMissingFirstFileStillLoadsTheSecond) {
  TempFile second(PatternBmp(4, 2));
  std::string missing = ScratchPath("quorvane-missing.bmp");
  ImageLoader* loader = new ImageLoader;
  CapturedOutput logCapture(OutputStream::kStdout);
  CapturedOutput boxCapture(OutputStream::kStderr);  // the console provider's message boxes
  LoadTextureBatch(loader, names_, 2, missing.c_str(), second.path());
  std::string boxes = boxCapture.Take();
  std::string log = logCapture.Take();
  delete loader;

  EXPECT_EQ(log, "(zolt) loading file: " + missing + " into texture " + std::to_string(names_[0]) +
                     "\n(zolt) sorry, couldnt open " + missing + "!\n(zolt) loading file: " +
                     second.path() + " into texture " + std::to_string(names_[1]) +
                     "\n(bmp) filesize: 78, width: 4, height: 2, bpp: 24\n");
  EXPECT_EQ(boxes, "(zolt) Load: Could not open file: " + missing + "\n");
  TextureState first = StateOf(names_[0]);
  EXPECT_EQ(first.width, 0);
  EXPECT_NE(first.minFilter, GL_LINEAR);
  TextureState loaded = StateOf(names_[1]);
  EXPECT_EQ(loaded.width, 4);
  EXPECT_EQ(loaded.height, 2);
  EXPECT_EQ(TexturePixels(names_[1], GL_RGB, 3), ExpectedPattern(4, 2, 3));
}

TEST_F(Upload, BatchOfNoneDoesNothing) {
  ImageLoader loader;
  EXPECT_EQ(StdoutOf([&] { LoadTextureBatch(&loader, names_, 0); }), "");
}

// A fresh loader whose file its decoder rejects (32 bits, or a depth below
// 24) binds the texture, uploads nothing and still sets linear filters.
TEST_F(Upload, RejectedFileLeavesNoImageButLinearFilters) {
  TgaHeader grey;
  grey.imageType = 3;
  grey.width = 2;
  grey.height = 2;
  grey.depth = 8;
  TempFile files[] = {TempFile(BmpWithHeader(2, 2, 32, 0, Bytes(16, 1))),
                      TempFile(TgaFile(grey, Bytes(4, 1)))};
  for (const TempFile& file : files) {
    SCOPED_TRACE(file.path());
    ImageLoader loader;
    LoadCapturingLog(&loader, names_[0], file.path());
    TextureState state = StateOf(names_[0]);
    EXPECT_EQ(state.width, 0);
    EXPECT_EQ(state.height, 0);
    EXPECT_EQ(state.minFilter, GL_LINEAR);
    EXPECT_EQ(state.magFilter, GL_LINEAR);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  }
}

// After a 24-bit load, a rejected file gets storage of the earlier
// picture's size without content; an unrecognised file is not bound at all.
TEST_F(Upload, RejectedFileAfterAnEarlierLoadGetsStorageOfItsSize) {
  TempFile picture(PatternBmp(3, 2));
  TempFile rejected(BmpWithHeader(2, 2, 32, 0, Bytes(16, 1)));
  TempFile unrecognised(Bytes(40, 'x'));
  ImageLoader loader;
  LoadCapturingLog(&loader, names_[0], picture.path());
  LoadCapturingLog(&loader, names_[1], rejected.path());
  TextureState state = StateOf(names_[1]);
  EXPECT_EQ(state.width, 3);
  EXPECT_EQ(state.height, 2);
  EXPECT_EQ(state.minFilter, GL_LINEAR);

  GLuint untouched = 0;
  glGenTextures(1, &untouched);
  glBindTexture(GL_TEXTURE_2D, names_[0]);
  EXPECT_EQ(LoadCapturingLog(&loader, untouched, unrecognised.path()),
            "(zolt) loading file: " + std::string(unrecognised.path()) + " into texture " +
                std::to_string(untouched) + "\n");
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, (GLint)names_[0]);
  EXPECT_NE(StateOf(untouched).minFilter, GL_LINEAR);
  glDeleteTextures(1, &untouched);
}

// A picture that cannot be held leaves an empty description: nothing of an
// earlier picture's size is requested for it.
TEST_F(Upload, PictureTooLargeForABufferUploadsNothing) {
  TempFile picture(PatternBmp(3, 2));
  TempFile huge(BmpWithHeader(3000000, 2000000, 24, 0, Bytes(24, 1)));
  ImageLoader loader;
  LoadCapturingLog(&loader, names_[0], picture.path());
  LoadCapturingLog(&loader, names_[1], huge.path());
  TextureState state = StateOf(names_[1]);
  EXPECT_EQ(state.width, 0);
  EXPECT_EQ(state.minFilter, GL_LINEAR);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Limits a caller may give a loader: the defaults, and two that each refuse
// a 5 x 2 BMP where no context says otherwise.
struct LimitsCase {
  const char* name;
  void (*set)(ImageLimits* limits);
};
const LimitsCase kCallersLimits[] = {
    {"the defaults", [](ImageLimits*) {}},
    {"a largest side of 4", [](ImageLimits* limits) { limits->largestSide = 4; }},
    {"a largest picture of 24 bytes",
     [](ImageLimits* limits) { limits->largestPictureBytes = 24; }},
};

void ExpectSameLimits(const ImageLimits& actual, const ImageLimits& expected) {
  EXPECT_EQ(actual.largestSide, expected.largestSide);
  EXPECT_EQ(actual.largestPictureBytes, expected.largestPictureBytes);
  EXPECT_EQ(actual.mostJpegScans, expected.mostJpegScans);
  EXPECT_EQ(actual.leastLibjpegBytes, expected.leastLibjpegBytes);
  EXPECT_EQ(actual.largestPngChunkBytes, expected.largestPngChunkBytes);
  EXPECT_EQ(actual.mostKeptPngChunks, expected.mostKeptPngChunks);
}

// The upload takes the largest side and picture from the current context,
// whatever the loader's limits say, and leaves those limits as they were.
TEST_F(Upload, TakesTheLargestSideFromTheContext) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 4);
  TempFile picture(PatternBmp(5, 2));
  for (const LimitsCase& c : kCallersLimits) {
    SCOPED_TRACE(c.name);
    ImageLoader loader;
    c.set(&loader.limits);
    ImageLimits set = loader.limits;
    glDeleteTextures(1, &names_[0]);
    glGenTextures(1, &names_[0]);
    LoadCapturingLog(&loader, names_[0], picture.path());
    EXPECT_EQ(StateOf(names_[0]).width, 5);
    ExpectSameLimits(loader.limits, set);
  }
}

// What a direct read yields does not depend on an upload before it: the
// context's limits held for the upload alone.
TEST_F(Upload, ReadImageFileAfterAnUploadReadsAsBeforeIt) {
  TempFile picture(PatternBmp(5, 2));
  for (const LimitsCase& c : kCallersLimits) {
    SCOPED_TRACE(c.name);
    ImageLoader loader;
    c.set(&loader.limits);
    bool recognisedBefore = false;
    std::string before = ReadCapturingLog(&loader, picture.path(), &recognisedBefore);
    Bytes pictureBefore = loader.pixels != nullptr ? BufferOf(loader) : Bytes();

    LoadCapturingLog(&loader, names_[0], picture.path());
    ASSERT_EQ(StateOf(names_[0]).width, 5);

    bool recognisedAfter = false;
    EXPECT_EQ(ReadCapturingLog(&loader, picture.path(), &recognisedAfter), before);
    EXPECT_EQ(recognisedAfter, recognisedBefore);
    EXPECT_EQ(loader.pixels != nullptr ? BufferOf(loader) : Bytes(), pictureBefore);
  }
}

}  // namespace
