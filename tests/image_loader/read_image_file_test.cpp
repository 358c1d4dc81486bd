#include <string.h>

#include <gtest/gtest.h>

#include "loader_fixtures.h"

namespace {

// The tests take MessageBoxA from the console provider, which writes each
// box to standard error as "caption: text".
class ReadImageFileTest : public testing::Test {
 protected:
  void SetUp() override { testing::internal::CaptureStderr(); }
  void TearDown() override {
    if (!boxesTaken_) testing::internal::GetCapturedStderr();
  }
  std::string Boxes() {
    boxesTaken_ = true;
    return testing::internal::GetCapturedStderr();
  }

 private:
  bool boxesTaken_ = false;
};

TEST_F(ReadImageFileTest, MissingFileLogsAndShowsTheBox) {
  std::string path = ScratchPath("no-such-picture.bmp");
  ImageLoader loader;
  bool recognised = true;
  EXPECT_EQ(ReadCapturingLog(&loader, path.c_str(), &recognised),
            "(zolt) sorry, couldnt open " + path + "!\n");
  EXPECT_FALSE(recognised);
  EXPECT_EQ(Boxes(), "(zolt) Load: Could not open file: " + path + "\n");
}

TEST_F(ReadImageFileTest, BoxShowsOnlyTheFirst200CharactersOfALongPath) {
  std::string path = ScratchPath("missing/") + std::string(250, 'p') + ".bmp";
  std::string original = path;
  ImageLoader loader;
  std::string log = ReadCapturingLog(&loader, path.c_str());
  EXPECT_EQ(log, "(zolt) sorry, couldnt open " + path + "!\n");
  EXPECT_EQ(path, original);
  EXPECT_EQ(Boxes(), "(zolt) Load: Could not open file: " + path.substr(0, 200) + "\n");
}

Bytes Text(const char* text) { return Bytes(text, text + strlen(text)); }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Recognition {
  const char* name;
  Bytes content;
  bool recognised;
  const char* logStart;  // what the chosen decoder prints first
};

// The tests run in the order BMP, JFIF, PNG, TGA footer; files that match
// none are closed without a word. Each test looks only at bytes the file
// has, so a short file is still taken by the tests it is long enough for.
TEST_F(ReadImageFileTest, RecognisesFormatsByContentInAFixedOrder) {
  const Bytes jfif = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                      0,    1,    1,    0,    0,    1,    0,   1,   0,   0};
  const Bytes exif = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f',
                      0,    0,    1,    0,    0,    1,    0,   1,   0,   0};
  const Bytes pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const Bytes jfifTen(jfif.begin(), jfif.begin() + 10);
  TgaHeader tgaHeader;
  tgaHeader.width = 1;
  tgaHeader.height = 1;
  const Recognition cases[] = {
      {"BMP header with a TGA footer", Concat(Text("BM"), Concat(Bytes(60, 0), TgaFooter())), true,
       "(bmp) filesize: 0"},
      {"JFIF", Concat(jfif, Bytes(10, 0)), true, ""},
      {"JPEG starting with Exif", Concat(exif, Bytes(10, 0)), false, ""},
      {"PNG signature", Concat(pngSignature, Bytes(20, 0)), true, ""},
      {"TGA with footer", TgaFile(tgaHeader, Bytes(3, 9)), true,
       "(tga) width: 1, height: 1, bpp: 24"},
      {"TGA without footer", TgaFile(tgaHeader, Bytes(3, 9), false), false, ""},
      {"footer with a broken terminator",
       Concat(TgaFile(tgaHeader, Bytes(3, 9), false), Text("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.x")),
       false, ""},
      {"17 bytes starting BM", Concat(Text("BM"), Bytes(15, 0)), true,
       "(bmp) filesize: 0, width: 0, height: 0, bpp: 0\n"
       "(bmp) format not supported, bpp: 0, compression: 0\n"},
      {"12 bytes starting BM", Concat(Text("BM"), Bytes(10, 1)), true,
       "(bmp) filesize: 16843009, width: 0, height: 0, bpp: 0\n"},
      {"BM alone", Text("BM"), true, "(bmp) filesize: 0, width: 0, height: 0, bpp: 0\n"},
      {"B alone", Text("B"), false, ""},
      {"JFIF in exactly ten bytes", jfifTen, true, ""},
      {"nine bytes that would be JFIF", Bytes(jfifTen.begin(), jfifTen.end() - 1), false, ""},
      {"the PNG signature alone", pngSignature, true, ""},
      {"seven bytes of the PNG signature", Bytes(pngSignature.begin(), pngSignature.end() - 1),
       false, ""},
      {"the TGA footer alone", TgaFooter(), true, "(tga) width: 18774, height: 18771, bpp: 79\n"},
      {"empty file", Bytes(), false, ""},
      {"text", Text("just some words in a file"), false, ""},
  };
  for (const Recognition& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    ImageLoader loader;
    bool recognised = !c.recognised;
    std::string log = ReadCapturingLog(&loader, file.path(), &recognised);
    EXPECT_EQ(recognised, c.recognised);
    if (!c.recognised) {
      EXPECT_EQ(log, "");
    }
    EXPECT_EQ(log.rfind(c.logStart, 0), 0u) << log;
  }
  EXPECT_EQ(Boxes().find("(zolt) Load"), std::string::npos);
}

// The scene's own call: the variadic batch with the 1-based paths.
TEST_F(ReadImageFileTest, DecodersReceiveTheFilesBatchIndex) {
  TgaHeader header;
  header.width = 1;
  header.height = 1;
  TempFile file(TgaFile(header, Bytes(3, 1)));
  ImageLoader loader;
  SetProgressCallback(&loader, RecordProgress);
  ResetProgress();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(loader.ReadImageFile(file.path(), 4));
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ProgressCalls().size(), 2u);
  EXPECT_EQ(ProgressCalls()[0].index, 4);
}

TEST(ImageLoaderObject, StartsEmptyAndReleasesItsPixels) {
  ImageLoader* loader = new ImageLoader;
  EXPECT_EQ(loader->pixels, nullptr);
  EXPECT_EQ(loader->width, 0u);
  EXPECT_EQ(loader->height, 0u);
  EXPECT_EQ(loader->bitsPerPixel, 0);
  EXPECT_EQ(loader->progress, nullptr);
  TempFile file(PatternBmp(2, 2));
  ReadCapturingLog(loader, file.path());
  EXPECT_NE(loader->pixels, nullptr);
  delete loader;  // the sanitizer build reports a leak if the destructor kept them
}

}  // namespace

namespace {

struct Decoded {
  bool recognised;
  std::string log;
  uint32_t width, height;
  uint16_t bitsPerPixel;
  Bytes buffer;
  std::vector<ProgressCall> progress;
};

Decoded DecodeFromFile(const Bytes& content) {
  TempFile file(content);
  ImageLoader loader;
  SetProgressCallback(&loader, RecordProgress);
  ResetProgress();
  Decoded d;
  d.log = ReadCapturingLog(&loader, file.path(), &d.recognised);
  d.width = loader.width, d.height = loader.height, d.bitsPerPixel = loader.bitsPerPixel;
  if (loader.pixels != nullptr) d.buffer = BufferOf(loader);
  d.progress = ProgressCalls();
  return d;
}

Decoded DecodeFromMemory(const Bytes& content) {
  ImageLoader loader;
  SetProgressCallback(&loader, RecordProgress);
  ResetProgress();
  Decoded d;
  testing::internal::CaptureStdout();
  d.recognised = loader.ReadImageBytes(content.data(), content.size(), 0);
  fflush(stdout);
  d.log = testing::internal::GetCapturedStdout();
  d.width = loader.width, d.height = loader.height, d.bitsPerPixel = loader.bitsPerPixel;
  if (loader.pixels != nullptr) d.buffer = BufferOf(loader);
  d.progress = ProgressCalls();
  return d;
}

Bytes Cut(const Bytes& content, size_t length) {
  return Bytes(content.begin(), content.begin() + length);
}

// A picture in memory decodes exactly as the same bytes in a file do: the
// same log, description, pixels and progress, whole or cut short.
TEST(ReadImageBytes, DecodesAsTheSameFileWould) {
  TgaHeader rle;
  rle.imageType = 10;
  rle.width = 3;
  rle.height = 2;
  const Bytes rlePixels = {0x82, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  TgaHeader raw;
  raw.width = 3;
  raw.height = 2;
  raw.descriptor = 0x30;
  const Bytes bmp = PatternBmp(5, 3);
  const Bytes jpeg = PatternJpeg(9, 7, 3);
  const Bytes png = PatternPng(6, 5, 4, true);
  const struct {
    const char* name;
    Bytes content;
  } cases[] = {
      {"BMP", bmp},
      {"BMP cut inside its pixels", Cut(bmp, bmp.size() - 7)},
      {"run-length TGA", TgaFile(rle, rlePixels)},
      {"top-right TGA", TgaFile(raw, TgaPatternPixels(3, 2, 3))},
      {"JPEG", jpeg},
      {"JPEG cut inside its data", Cut(jpeg, jpeg.size() - 40)},
      {"interlaced PNG", png},
      {"PNG cut inside its data", Cut(png, png.size() - 30)},
      {"unrecognised", Bytes(30, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();  // libjpeg's and libpng's warnings
    Decoded fromFile = DecodeFromFile(c.content);
    Decoded fromMemory = DecodeFromMemory(c.content);
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fromMemory.recognised, fromFile.recognised);
    EXPECT_EQ(fromMemory.log, fromFile.log);
    EXPECT_EQ(fromMemory.width, fromFile.width);
    EXPECT_EQ(fromMemory.height, fromFile.height);
    EXPECT_EQ(fromMemory.bitsPerPixel, fromFile.bitsPerPixel);
    EXPECT_EQ(fromMemory.buffer, fromFile.buffer);
    ASSERT_EQ(fromMemory.progress.size(), fromFile.progress.size());
    for (size_t i = 0; i < fromFile.progress.size(); ++i) {
      EXPECT_EQ(fromMemory.progress[i].percent, fromFile.progress[i].percent);
    }
  }
}

// The loader's largest side holds for every decoder, before it allocates.
TEST(LargestPictureSide, EveryDecoderRefusesAWiderOrTallerPicture) {
  TgaHeader tga;
  tga.width = 5;
  tga.height = 2;
  const struct {
    const char* name;
    Bytes content;
    const char* tag;
  } cases[] = {
      {"BMP", PatternBmp(5, 2), "bmp"},
      {"TGA", TgaFile(tga, TgaPatternPixels(5, 2, 3)), "tga"},
      {"JPEG", PatternJpeg(5, 2, 3), "jpeg"},
      {"PNG", PatternPng(5, 2, 3), "png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageLoader loader;
    EXPECT_EQ(loader.largestPictureSide, kLargestSideWithoutContext);
    loader.largestPictureSide = 4;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(loader.ReadImageBytes(c.content.data(), c.content.size(), 0));
    std::string log = testing::internal::GetCapturedStdout();
    std::string line =
        std::string("(") + c.tag + ") picture too large: width: 5, height: 2, largest texture: 4\n";
    ASSERT_GE(log.size(), line.size()) << log;
    EXPECT_EQ(log.substr(log.size() - line.size()), line);
    EXPECT_EQ(loader.pixels, nullptr);
    EXPECT_FALSE(HoldsUploadablePicture(&loader));

    loader.largestPictureSide = 5;
    testing::internal::CaptureStdout();
    loader.ReadImageBytes(c.content.data(), c.content.size(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(HoldsUploadablePicture(&loader));
  }
}

}  // namespace
