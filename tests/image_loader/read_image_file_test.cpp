#include <limits.h>
#include <string.h>

#include <png.h>

#include <gtest/gtest.h>

#include "byte_source.h"
#include "captured_output.h"
#include "loader_fixtures.h"

namespace {

// The tests take MessageBoxA from the console provider, which writes each
// box to standard error as "caption: text".
class ReadImageFileTest : public testing::Test {
 protected:
  std::string Boxes() { return boxes_.Take(); }

 private:
  CapturedOutput boxes_{OutputStream::kStderr};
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
  loader.progress = RecordProgress;
  ResetProgress();
  bool recognised = false;
  StdoutOf([&] { recognised = loader.ReadImageFile(file.path(), 4); });
  EXPECT_TRUE(recognised);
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
  loader.progress = RecordProgress;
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
  loader.progress = RecordProgress;
  ResetProgress();
  Decoded d;
  d.log =
      StdoutOf([&] { d.recognised = loader.ReadImageBytes(content.data(), content.size(), 0); });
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
    Decoded fromFile, fromMemory;
    StderrOf([&] {  // libjpeg's and libpng's warnings
      fromFile = DecodeFromFile(c.content);
      fromMemory = DecodeFromMemory(c.content);
    });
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

// A JPEG whose frame header claims these sides, the data being an 8 x 8 picture's.
Bytes JpegClaiming(uint16_t width, uint16_t height) {
  Bytes file = PatternJpeg(8, 8, 3);
  for (size_t i = 2; i + 8 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      // The frame header's height and width, big-endian.
      file[i + 5] = (unsigned char)(height >> 8), file[i + 6] = (unsigned char)(height & 0xFF);
      file[i + 7] = (unsigned char)(width >> 8), file[i + 8] = (unsigned char)(width & 0xFF);
      break;
    }
  }
  return file;
}

TgaHeader TgaOf(uint16_t width, uint16_t height, unsigned char depth) {
  TgaHeader header;
  header.width = width;
  header.height = height;
  header.depth = depth;
  return header;
}

// The loader's largest side holds for every decoder, before it allocates, and
// for a picture from a file as from memory: the decoder says so last, and the
// loader is left with no picture and no description of one.
TEST(LargestPictureSide, EveryDecoderRefusesAWiderOrTallerPicture) {
  const struct {
    const char* name;
    Bytes content;
    uint32_t largestSide;  // 0: the one a loader starts with
    std::string log;
    uint32_t fitsAt;  // a largest side that takes the picture; 0: none tried
  } cases[] = {
      {"BMP wider", PatternBmp(5, 2), 4,
       "(bmp) filesize: 86, width: 5, height: 2, bpp: 24\n"
       "(bmp) picture too large: width: 5, height: 2, largest texture: 4\n",
       5},
      {"BMP taller", PatternBmp(2, 5), 4,
       "(bmp) filesize: 94, width: 2, height: 5, bpp: 24\n"
       "(bmp) picture too large: width: 2, height: 5, largest texture: 4\n",
       5},
      {"BMP of millions", BmpWithHeader(3000000, 2000000, 24, 0, Bytes(24, 7)), 0,
       "(bmp) filesize: 78, width: 3000000, height: 2000000, bpp: 24\n"
       "(bmp) picture too large: width: 3000000, height: 2000000, largest texture: 16384\n",
       0},
      {"BMP of 65536", BmpWithHeader(65536, 65536, 24, 0, Bytes(24, 7)), 0,
       "(bmp) filesize: 78, width: 65536, height: 65536, bpp: 24\n"
       "(bmp) picture too large: width: 65536, height: 65536, largest texture: 16384\n",
       0},
      {"BMP one wider than the default", BmpWithHeader(16385, 1, 24, 0, Bytes(24, 7)), 0,
       "(bmp) filesize: 78, width: 16385, height: 1, bpp: 24\n"
       "(bmp) picture too large: width: 16385, height: 1, largest texture: 16384\n",
       0},
      // Top-down, with a height whose magnitude does not fit the field.
      {"BMP of the least height", BmpWithHeader(2, INT_MIN, 24, 0, Bytes(24, 7)), 0,
       "(bmp) filesize: 78, width: 2, height: -2147483648, bpp: 24\n"
       "(bmp) picture too large: width: 2, height: 2147483648, largest texture: 16384\n",
       0},
      {"TGA wider", TgaFile(TgaOf(5, 2, 24), TgaPatternPixels(5, 2, 3)), 4,
       "(tga) width: 5, height: 2, bpp: 24\n"
       "(tga) picture too large: width: 5, height: 2, largest texture: 4\n",
       5},
      {"TGA taller", TgaFile(TgaOf(2, 5, 24), TgaPatternPixels(2, 5, 3)), 4,
       "(tga) width: 2, height: 5, bpp: 24\n"
       "(tga) picture too large: width: 2, height: 5, largest texture: 4\n",
       5},
      {"TGA of 65535", TgaFile(TgaOf(65535, 65535, 32), Bytes(16, 1)), 0,
       "(tga) width: 65535, height: 65535, bpp: 32\n"
       "(tga) picture too large: width: 65535, height: 65535, largest texture: 16384\n",
       0},
      {"JPEG wider", PatternJpeg(5, 2, 3), 4,
       "(jpeg) width: 5, height: 2\n"
       "(jpeg) picture too large: width: 5, height: 2, largest texture: 4\n",
       5},
      {"JPEG taller", PatternJpeg(2, 5, 3), 4,
       "(jpeg) width: 2, height: 5\n"
       "(jpeg) picture too large: width: 2, height: 5, largest texture: 4\n",
       5},
      {"JPEG of 65500", JpegClaiming(65500, 65500), 0,
       "(jpeg) width: 65500, height: 65500\n"
       "(jpeg) picture too large: width: 65500, height: 65500, largest texture: 16384\n",
       0},
      {"PNG wider", PatternPng(5, 2, 3), 4,
       "(png) width: 5, height: 2, bpp: 24\n"
       "(png) picture too large: width: 5, height: 2, largest texture: 4\n",
       5},
      {"PNG taller", PatternPng(2, 5, 3), 4,
       "(png) width: 2, height: 5, bpp: 24\n"
       "(png) picture too large: width: 2, height: 5, largest texture: 4\n",
       5},
      {"PNG of 70000", PngHeaderOnly(70000, 70000, PNG_COLOR_TYPE_RGB_ALPHA), 0,
       "(png) width: 70000, height: 70000, bpp: 32\n"
       "(png) picture too large: width: 70000, height: 70000, largest texture: 16384\n",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    for (bool fromFile : {true, false}) {
      SCOPED_TRACE(fromFile ? "from a file" : "from memory");
      ImageLoader loader;
      EXPECT_EQ(loader.limits.largestSide, kDefaultImageLimits.largestSide);
      if (c.largestSide != 0) loader.limits.largestSide = c.largestSide;
      bool recognised = false;
      std::string log =
          fromFile ? ReadCapturingLog(&loader, file.path(), &recognised) : StdoutOf([&] {
            recognised = loader.ReadImageBytes(c.content.data(), c.content.size(), 0);
          });
      EXPECT_TRUE(recognised);
      EXPECT_EQ(log, c.log);
      EXPECT_EQ(loader.pixels, nullptr);
      EXPECT_EQ(loader.width, 0u);
      EXPECT_EQ(loader.height, 0u);
      EXPECT_EQ(loader.bitsPerPixel, 0);
      EXPECT_FALSE(HoldsUploadablePicture(&loader));

      if (c.fitsAt == 0) continue;
      loader.limits.largestSide = c.fitsAt;
      StdoutOf([&] { loader.ReadImageBytes(c.content.data(), c.content.size(), 0); });
      EXPECT_TRUE(HoldsUploadablePicture(&loader));
    }
  }
}

}  // namespace

namespace {

typedef void (ImageLoader::*SourceDecoder)(ByteSource*, int, const ImageLimits*);

// Run-length rows of width pixels: one packet of up to 128 pixels at a
// time, each a run of the row's own colour.
Bytes RunLengthRows(uint32_t width, uint32_t rows) {
  Bytes packets;
  for (uint32_t y = 0; y < rows; ++y) {
    for (uint32_t left = width; left > 0;) {
      uint32_t run = left < 128 ? left : 128;
      packets.push_back((unsigned char)(0x80 | (run - 1)));
      packets.insert(packets.end(), {(unsigned char)y, 2, 3});
      left -= run;
    }
  }
  return packets;
}

// What each decoder tells of its file besides the picture: how many rows it
// filled whole from the file, and whether its codec complained. One loader
// reads every case in turn, so that each case also shows that the record of
// the one before is forgotten.
TEST(DamageRecord, CountsTheRowsTheFileFilledAndNamesTheCodecThatComplained) {
  const Bytes paddedBmp = PatternBmp(5, 3);    // rows of 15 bytes, padded to 16, from byte 54
  const Bytes unpaddedBmp = PatternBmp(4, 3);  // rows of 12 bytes, read as one run
  const Bytes topDownBmp = PatternBmp(4, 3, 40, true);
  const Bytes tgaPixels = TgaPatternPixels(4, 3, 3);  // rows of 12 bytes after an 18-byte header
  TgaHeader rle = TgaOf(200, 3, 24);
  rle.imageType = 10;
  const Bytes jpeg = PatternJpeg(64, 64, 3);
  const Bytes png = PatternPng(6, 5, 3);
  const Bytes iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  const struct {
    const char* name;
    Bytes content;
    SourceDecoder decode;
    uint32_t rows;
    const char* complaint;
  } cases[] = {
      {"BMP", paddedBmp, &ImageLoader::DecodeBmp, 3, nullptr},
      {"BMP cut in its second row", Cut(paddedBmp, 54 + 16 + 7), &ImageLoader::DecodeBmp, 1,
       nullptr},
      {"BMP cut in the padding of its first row", Cut(paddedBmp, 54 + 15 + 1),
       &ImageLoader::DecodeBmp, 1, nullptr},
      {"unpadded BMP cut in its third row", Cut(unpaddedBmp, 54 + 24 + 5), &ImageLoader::DecodeBmp,
       2, nullptr},
      {"top-down BMP cut in its third row", Cut(topDownBmp, 54 + 24 + 5), &ImageLoader::DecodeBmp,
       2, nullptr},
      {"BMP cut before its pixels", Cut(paddedBmp, 54), &ImageLoader::DecodeBmp, 0, nullptr},
      {"BMP of no width", BmpWithHeader(0, 3, 24, 0, Bytes()), &ImageLoader::DecodeBmp, 3, nullptr},
      {"TGA", TgaFile(TgaOf(4, 3, 24), tgaPixels, false), &ImageLoader::DecodeTga, 3, nullptr},
      {"TGA cut in its second row", TgaFile(TgaOf(4, 3, 24), Cut(tgaPixels, 12 + 11), false),
       &ImageLoader::DecodeTga, 1, nullptr},
      {"run-length TGA", TgaFile(rle, RunLengthRows(200, 3), false), &ImageLoader::DecodeTga, 3,
       nullptr},
      // Two packets a row; the second row's last packet is missing.
      {"run-length TGA cut in its second row", TgaFile(rle, Cut(RunLengthRows(200, 3), 12), false),
       &ImageLoader::DecodeTga, 1, nullptr},
      {"JPEG", jpeg, &ImageLoader::DecodeJpeg, 64, nullptr},
      // libjpeg warns of the early end and fills in every row.
      {"JPEG cut in its data", Cut(jpeg, jpeg.size() * 2 / 3), &ImageLoader::DecodeJpeg, 64,
       "libjpeg"},
      {"PNG", png, &ImageLoader::DecodePng, 5, nullptr},
      {"PNG cut in its data", PngHeaderOnly(6, 5, PNG_COLOR_TYPE_RGB), &ImageLoader::DecodePng, 0,
       "libpng"},
      // libpng's error comes after the last row: the picture is whole.
      {"PNG without its end", Cut(png, png.size() - iend.size()), &ImageLoader::DecodePng, 5,
       "libpng"},
  };
  ImageLoader loader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteSource source;
    StartMemorySource(&source, c.content.data(), c.content.size());
    StdoutOf([&] { StderrOf([&] { (loader.*c.decode)(&source, 0, &loader.limits); }); });
    ASSERT_NE(loader.pixels, nullptr);
    EXPECT_EQ(loader.rowsFromFile, c.rows);
    if (c.complaint == nullptr) {
      EXPECT_EQ(loader.codecComplaint, nullptr) << loader.codecComplaint;
    } else {
      ASSERT_NE(loader.codecComplaint, nullptr);
      EXPECT_STREQ(loader.codecComplaint, c.complaint);
    }
  }
}

}  // namespace
