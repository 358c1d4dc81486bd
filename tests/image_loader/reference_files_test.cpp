// The loader against files nobody on this project wrote (BMP Suite,
// PngSuite, libjpeg-turbo's test images) and files ImageMagick writes, with
// ImageMagick's own decode as the reference, and CMYK JPEGs the tests write,
// with libjpeg-turbo's djpeg as the reference.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "captured_output.h"
#include "loader_fixtures.h"

namespace {

const std::string kTestData = POMREL_TESTDATA_DIR;

std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
      names.push_back(name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool RunCommand(const std::string& command, Bytes* output = nullptr) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return false;
  unsigned char chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    if (output != nullptr) output->insert(output->end(), chunk, chunk + n);
  }
  return pclose(pipe) == 0;
}

// ImageMagick's pixels, top row first; "-set colorspace sRGB" keeps a PNG's
// gAMA chunk from turning stored values into other ones.
bool ReferencePixels(const std::string& path, const std::string& layout, Bytes* pixels,
                     const std::string& options = "-set colorspace sRGB") {
  pixels->clear();
  return RunCommand("convert " + options + " " + Quoted(path) + " -depth 8 " + layout + ":-",
                    pixels) &&
         !pixels->empty();
}

// The loader's picture turned top row first, as ImageMagick writes it.
Bytes TopRowFirst(const ImageLoader& loader) {
  Bytes buffer = BufferOf(loader);
  size_t rowBytes = (size_t)loader.width * (loader.bitsPerPixel / 8);
  Bytes out;
  for (uint32_t row = loader.height; row-- > 0;) {
    out.insert(out.end(), buffer.begin() + row * rowBytes, buffer.begin() + (row + 1) * rowBytes);
  }
  return out;
}

// Runs the loader on path with its console output swallowed.
bool Load(ImageLoader* loader, const std::string& path) {
  CapturedOutput log(OutputStream::kStdout);
  CapturedOutput errors(OutputStream::kStderr);
  return loader->ReadImageFile(path.c_str(), 0);
}

int MaxDifference(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, abs(a[i] - b[i]));
  return worst;
}

class ReferenceFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(RunCommand("convert -version")) << "ImageMagick's convert is needed";
    ASSERT_FALSE(FilesIn(kTestData + "/bmp/g", ".bmp").empty()) << "no test data in " << kTestData;
  }
  std::string Scratch(const std::string& name) { return ScratchPath("reference_" + name); }
};

// Every BMP of the suite, good, questionable or bad, gives either
// ImageMagick's exact picture or none; only the uncompressed 24-bit ones
// give one.
TEST_F(ReferenceFiles, BmpSuite) {
  const std::set<std::string> expectPicture = {"g/rgb24.bmp",         "g/rgb24pal.bmp",
                                               "q/rgb24largepal.bmp", "q/rgb24lprof.bmp",
                                               "q/rgb24prof.bmp",     "q/rgb24prof2.bmp"};
  std::set<std::string> gavePicture;
  for (const char* folder : {"g", "q", "b"}) {
    for (const std::string& name : FilesIn(kTestData + "/bmp/" + folder, ".bmp")) {
      std::string file = std::string(folder) + "/" + name;
      SCOPED_TRACE(file);
      std::string path = kTestData + "/bmp/" + file;
      ImageLoader loader;
      EXPECT_TRUE(Load(&loader, path));
      if (!HoldsUploadablePicture(&loader)) continue;
      gavePicture.insert(file);
      Bytes reference;
      ASSERT_TRUE(ReferencePixels(path, "rgb", &reference));
      EXPECT_EQ(TopRowFirst(loader), reference);
    }
  }
  EXPECT_EQ(gavePicture, expectPicture);
}

// 24-bit BMPs that ImageMagick writes, with 40- and 124-byte headers, at
// widths that need every amount of row padding.
TEST_F(ReferenceFiles, BmpOfAnyWidthAndHeaderSize) {
  for (const char* format : {"bmp3", "bmp"}) {
    for (int width : {1, 2, 3, 4, 5, 6, 7, 127}) {
      SCOPED_TRACE(std::string(format) + " width " + std::to_string(width));
      std::string path = Scratch("w" + std::to_string(width) + "." + format + ".bmp");
      ASSERT_TRUE(RunCommand("convert " + Quoted(kTestData + "/jpeg/testorig.jpg") + " -crop " +
                             std::to_string(width) + "x5+40+60 +repage -type TrueColor " + format +
                             ":" + Quoted(path)));
      ImageLoader loader;
      EXPECT_TRUE(Load(&loader, path));
      ASSERT_TRUE(HoldsUploadablePicture(&loader));
      EXPECT_EQ(loader.width, (uint32_t)width);
      Bytes reference;
      ASSERT_TRUE(ReferencePixels(path, "rgb", &reference));
      EXPECT_EQ(TopRowFirst(loader), reference);
      remove(path.c_str());
    }
  }
}

// OS/2 BMPs (the 12-byte information header of 16-bit fields) that
// ImageMagick writes, at widths that need every amount of row padding.
TEST_F(ReferenceFiles, Os2Bmp) {
  for (int width : {1, 2, 3, 4, 127}) {
    SCOPED_TRACE("width " + std::to_string(width));
    std::string path = Scratch("os2-w" + std::to_string(width) + ".bmp");
    ASSERT_TRUE(RunCommand("convert " + Quoted(kTestData + "/jpeg/testorig.jpg") + " -crop " +
                           std::to_string(width) +
                           "x5+40+60 +repage -type TrueColor bmp2:" + Quoted(path)));
    Bytes file = ReadFileBytes(path);
    ASSERT_GT(file.size(), 18u);
    ASSERT_EQ(file[14], 12) << "not an OS/2 header";
    ImageLoader loader;
    EXPECT_TRUE(Load(&loader, path));
    ASSERT_TRUE(HoldsUploadablePicture(&loader));
    EXPECT_EQ(loader.width, (uint32_t)width);
    EXPECT_EQ(loader.height, 5u);
    Bytes reference;
    ASSERT_TRUE(ReferencePixels(path, "rgb", &reference));
    EXPECT_EQ(TopRowFirst(loader), reference);
    remove(path.c_str());
  }
}

// A TGA whose rows run from the right (descriptor bit 0x10): ImageMagick's
// top-left file with every row's pixels reversed gives the source picture
// back. (The ImageMagick 6 of this system reads that bit as if it were not
// set, so its own decode of the file is no reference.)
TEST_F(ReferenceFiles, TgaStoredRightToLeft) {
  std::string source = kTestData + "/png/basn2c08.png";
  std::string path = Scratch("right-to-left.tga");
  ASSERT_TRUE(RunCommand("convert -set colorspace sRGB " + Quoted(source) +
                         " -orient TopLeft -compress None " + Quoted(path)));
  Bytes file = ReadFileBytes(path);
  ASSERT_GE(file.size(), 18u + 32 * 32 * 3);
  ASSERT_EQ(file[0], 0) << "an identification field";
  ASSERT_EQ(file[1], 0) << "a colour map";
  const size_t rowBytes = 32 * 3;
  for (size_t row = 0; row < 32; ++row) {
    unsigned char* line = file.data() + 18 + row * rowBytes;
    for (size_t left = 0, right = 31; left < right; ++left, --right) {
      std::swap_ranges(line + left * 3, line + left * 3 + 3, line + right * 3);
    }
  }
  file[17] |= 0x10;
  Bytes footer = TgaFooter();
  file.insert(file.end(), footer.begin(), footer.end());
  ASSERT_TRUE(WriteFileBytes(path, file));

  Bytes expected;
  ASSERT_TRUE(ReferencePixels(source, "rgb", &expected));
  ImageLoader loader;
  EXPECT_TRUE(Load(&loader, path));
  ASSERT_TRUE(HoldsUploadablePicture(&loader));
  EXPECT_EQ(TopRowFirst(loader), expected);
  remove(path.c_str());
}

// TGAs that ImageMagick writes from suite pictures, raw and run-length, with
// either origin, given the 2.0 footer that this ImageMagick leaves out. It
// stores rows top first whatever origin it records, so a bottom-left file is
// written from the flipped picture; the reference is always the source.
TEST_F(ReferenceFiles, TgaWrittenByImageMagick) {
  struct Source {
    std::string path;
    const char* layout;
  };
  const Source sources[] = {
      {kTestData + "/bmp/g/rgb24.bmp", "rgb"},
      {kTestData + "/png/basn2c08.png", "rgb"},
      {kTestData + "/png/basn6a08.png", "rgba"},
      {kTestData + "/png/ftbrn2c08.png", "rgba"},
  };
  for (const Source& source : sources) {
    Bytes reference;
    ASSERT_TRUE(ReferencePixels(source.path, source.layout, &reference));
    for (const char* compression : {"None", "RLE"}) {
      for (bool topLeft : {false, true}) {
        SCOPED_TRACE(source.path + " " + compression + (topLeft ? " top-left" : " bottom-left"));
        std::string path = Scratch(std::string("picture.") + compression + ".tga");
        std::string orientation = topLeft ? " -orient TopLeft" : " -flip";
        ASSERT_TRUE(RunCommand("convert -set colorspace sRGB " + Quoted(source.path) + orientation +
                               " -compress " + compression + " " + Quoted(path)));
        ASSERT_TRUE(AppendFileBytes(path, TgaFooter()));

        ImageLoader loader;
        EXPECT_TRUE(Load(&loader, path));
        ASSERT_TRUE(HoldsUploadablePicture(&loader));
        EXPECT_EQ(loader.bitsPerPixel, std::string(source.layout) == "rgba" ? 32 : 24);
        EXPECT_EQ(TopRowFirst(loader), reference);
        remove(path.c_str());
      }
    }
  }
}

// Every PngSuite file decodes without fault. 8-bit RGB and RGBA files,
// interlaced or not, give ImageMagick's exact picture; 16-bit grey with
// alpha is RGBA within the rounding of 16 to 8 bits; the rest keep their
// stored depth and are not decoded, since they are never uploaded.
TEST_F(ReferenceFiles, PngSuite) {
  int compared = 0;
  for (const std::string& name : FilesIn(kTestData + "/png", ".png")) {
    SCOPED_TRACE(name);
    std::string path = kTestData + "/png/" + name;
    Bytes content = ReadFileBytes(path);
    ASSERT_GT(content.size(), 26u);
    int bitDepth = content[24], colourType = content[25];
    int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : colourType == 4 ? 2 : 1;

    ImageLoader loader;
    EXPECT_TRUE(Load(&loader, path));
    EXPECT_EQ(loader.bitsPerPixel, channels * bitDepth);
    bool trueColour8 = bitDepth == 8 && (colourType == 2 || colourType == 6);
    bool greyAlpha16 = bitDepth == 16 && colourType == 4;
    if (!trueColour8 && !greyAlpha16) {
      EXPECT_EQ(loader.pixels, nullptr);
      continue;
    }
    ASSERT_NE(loader.pixels, nullptr);
    Bytes reference;
    ASSERT_TRUE(ReferencePixels(path, colourType == 2 ? "rgb" : "rgba", &reference));
    EXPECT_LE(MaxDifference(TopRowFirst(loader), reference), greyAlpha16 ? 1 : 0);
    ++compared;
  }
  EXPECT_EQ(compared, 10);
}

// libjpeg-turbo's baseline, progressive and arithmetic-coded images, a
// greyscale and a CMYK file written by ImageMagick from the baseline one,
// all within a small tolerance; 12-bit samples give no picture.
TEST_F(ReferenceFiles, Jpeg) {
  std::string greyPath = Scratch("grey.jpg");
  std::string cmykPath = Scratch("cmyk.jpg");
  std::string original = kTestData + "/jpeg/testorig.jpg";
  ASSERT_TRUE(RunCommand("convert " + Quoted(original) + " -colorspace Gray " + Quoted(greyPath)));
  ASSERT_TRUE(RunCommand("convert " + Quoted(original) + " -colorspace CMYK " + Quoted(cmykPath)));
  const std::string files[] = {original, kTestData + "/jpeg/testimgint.jpg",
                               kTestData + "/jpeg/testimgari.jpg", greyPath};
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ImageLoader loader;
    EXPECT_TRUE(Load(&loader, path));
    ASSERT_TRUE(HoldsUploadablePicture(&loader));
    EXPECT_EQ(loader.bitsPerPixel, 24);
    Bytes reference;
    ASSERT_TRUE(ReferencePixels(path, "rgb", &reference, ""));
    EXPECT_LE(MaxDifference(TopRowFirst(loader), reference), 3);
  }

  // A CMYK file carries Adobe's marker, not JFIF's, so it goes to the decoder directly.
  {
    SCOPED_TRACE(cmykPath);
    ImageLoader loader;
    FILE* file = fopen(cmykPath.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    StdoutOf([&] { loader.DecodeJpeg(file, 0); });
    fclose(file);
    ASSERT_TRUE(HoldsUploadablePicture(&loader));
    Bytes reference;
    ASSERT_TRUE(ReferencePixels(cmykPath, "rgb", &reference, ""));
    EXPECT_LE(MaxDifference(TopRowFirst(loader), reference), 3);
  }

  // libjpeg-turbo's own decode of testorig.jpg.
  {
    ImageLoader loader;
    EXPECT_TRUE(Load(&loader, original));
    Bytes ppm = ReadFileBytes(kTestData + "/jpeg/testorig.ppm");
    std::string header = "P6\n227 149\n255\n";
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + header.size()), header);
    EXPECT_LE(MaxDifference(TopRowFirst(loader), Bytes(ppm.begin() + header.size(), ppm.end())), 3);
  }

  {
    ImageLoader loader;
    EXPECT_TRUE(Load(&loader, kTestData + "/jpeg/monkey12.jpg"));
    EXPECT_EQ(loader.pixels, nullptr);
  }
  remove(greyPath.c_str());
  remove(cmykPath.c_str());
}

// libjpeg-turbo's djpeg takes a CMYK file's inks as inverted whether or not
// it has a readable Adobe marker, and turns them into RGB for its PPM; the
// loader gives the same picture, within libjpeg's rounding.
TEST_F(ReferenceFiles, CmykJpegAsDjpegDecodesIt) {
  ASSERT_TRUE(RunCommand("djpeg -version")) << "libjpeg-turbo's djpeg is needed";
  const uint32_t width = 29, height = 17;
  for (const CmykJpegCase& c : kCmykJpegCases) {
    SCOPED_TRACE(c.name);
    std::string path = Scratch(std::string("cmyk_") + c.name + ".jpg");
    ASSERT_TRUE(WriteFileBytes(path, PatternCmykJpeg(width, height, c.marker, c.ycck)));
    ImageLoader loader;
    EXPECT_TRUE(Load(&loader, path));
    ASSERT_TRUE(HoldsUploadablePicture(&loader));
    Bytes ppm;
    ASSERT_TRUE(RunCommand("djpeg -pnm " + Quoted(path), &ppm));
    std::string header = "P6\n29 17\n255\n";
    ASSERT_GT(ppm.size(), header.size());
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + header.size()), header);
    EXPECT_LE(MaxDifference(TopRowFirst(loader), Bytes(ppm.begin() + header.size(), ppm.end())), 1);
    remove(path.c_str());
  }
}

}  // namespace
