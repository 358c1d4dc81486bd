/*
 * Feeds the loader JPEG files that are whole, damaged or cut short, and compares its buffer, log,
 * error output and progress with what the shared pattern should give. JPEG is lossy, so buffers
 * are judged by the largest difference in any sample and not byte for byte. The expected pattern
 * is already bottom-up like the loader's buffer, so no test has to flip rows. The progress record
 * is shared, which is why it is reset before the load that is measured.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include "loader_fixtures.h"

namespace {

int MaxDifference(const Bytes& a, const Bytes& b) {
  // A difference of 256 is impossible between bytes, so buffers of unequal size fail every limit
  // used here.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, abs(a[i] - b[i]));
  return worst;
}

Bytes GreyPattern(uint32_t width, uint32_t height) {
  Bytes rgb = ExpectedPattern(width, height, 3);
  // Green is kept and copied to the other two samples, so 10, 20, 30 becomes 20, 20, 20.
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = rgb[i + 2] = rgb[i + 1];
  return rgb;
}

struct JpegCase {
  const char* name;
  int components;
  bool progressive;
};

class DecodeJpegKinds : public testing::TestWithParam<JpegCase> {};

// Colour, progressive, greyscale and CMYK files all become 24-bit RGB with
// the top row last.
TEST_P(DecodeJpegKinds, YieldsThePatternAsRgbBottomUp) {
  const JpegCase& c = GetParam();
  // Neither side is a multiple of 8, so the last JPEG blocks reach past the picture and their
  // surplus must not get into the buffer.
  const uint32_t width = 13, height = 7;
  TempFile file(PatternJpeg(width, height, c.components, c.progressive));
  ImageLoader loader;
  loader.progress = RecordProgress;
  ResetProgress();
  bool recognised = false;
  EXPECT_EQ(ReadCapturingLog(&loader, file.path(), &recognised), "(jpeg) width: 13, height: 7\n");
  EXPECT_TRUE(recognised);
  ASSERT_NE(loader.pixels, nullptr);
  EXPECT_EQ(loader.width, width);
  EXPECT_EQ(loader.height, height);
  EXPECT_EQ(loader.bitsPerPixel, 24);
  Bytes expected =
      c.components == 1 ? GreyPattern(width, height) : ExpectedPattern(width, height, 3);
  EXPECT_LE(MaxDifference(BufferOf(loader), expected), 6);

  ASSERT_EQ(ProgressCalls().size(), height);
  for (uint32_t row = 0; row < height; ++row) {
    // A row is reported once it is read, and the division is done in integers: of 7 rows the first
    // gives 100 / 7 = 14 and the last 100.
    EXPECT_EQ(ProgressCalls()[row].percent, (float)((row + 1) * 100 / height));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodeJpegKinds,
    testing::Values(JpegCase{"Baseline", 3, false}, JpegCase{"Progressive", 3, true},
                    JpegCase{"Greyscale", 1, false}, JpegCase{"Cmyk", 4, false}),
    [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

// CMYK inks are taken as stored inverted, as their writers store them,
// whether or not libjpeg finds Adobe's marker; YCCK comes out of libjpeg's
// conversion the same way.
TEST(DecodeJpeg, CmykInksAreInvertedWithOrWithoutAdobesMarker) {
  const uint32_t width = 13, height = 7;
  for (const CmykJpegCase& c : kCmykJpegCases) {
    SCOPED_TRACE(c.name);
    TempFile file(PatternCmykJpeg(width, height, c.marker, c.ycck));
    ImageLoader loader;
    std::string log;
    EXPECT_EQ(ReadCapturingErrors(&loader, file.path(), &log), "");
    EXPECT_EQ(log, "(jpeg) width: 13, height: 7\n");
    ASSERT_NE(loader.pixels, nullptr);
    EXPECT_EQ(loader.bitsPerPixel, 24);
    EXPECT_LE(MaxDifference(BufferOf(loader), ExpectedPattern(width, height, 3)), 6);
  }
}

// A fatal libjpeg error prints libjpeg's message and leaves no picture;
// the process goes on.
TEST(DecodeJpeg, FatalErrorsYieldNoPicture) {
  Bytes good = PatternJpeg(8, 8, 3);
  // Twenty bytes have room for the 2-byte start marker and a plain JFIF segment of 18, but not for
  // a frame header.
  Bytes headerOnly(good.begin(), good.begin() + 20);
  Bytes twelveBit = good;
  for (size_t i = 2; i + 4 < twelveBit.size(); ++i) {
    // FF C0 opens a baseline frame header. Two length bytes follow it, which puts the precision at
    // i + 4.
    if (twelveBit[i] == 0xFF && twelveBit[i + 1] == 0xC0) {
      twelveBit[i + 4] = 12;  // sample precision of the frame header
      break;
    }
  }
  struct Broken {
    const char* name;
    Bytes content;
    const char* message;
  };
  const Broken cases[] = {
      {"ends after its first marker", headerOnly, ""},
      {"twelve-bit samples", twelveBit, "Unsupported JPEG data precision 12\n"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    ImageLoader loader;
    // A previous picture's description must not survive either.
    loader.width = 3, loader.height = 3, loader.bitsPerPixel = 24;
    std::string log;
    std::string errors = ReadCapturingErrors(&loader, file.path(), &log);
    EXPECT_FALSE(errors.empty());
    // An empty message in the table means that any error text will do.
    if (*c.message != '\0') {
      EXPECT_EQ(errors, c.message);
    }
    EXPECT_EQ(loader.pixels, nullptr);
    EXPECT_EQ(loader.width, 0u);
    EXPECT_EQ(loader.bitsPerPixel, 0);
  }
}

TEST(DecodeJpeg, CutShortScanDataWarnsAndStillYieldsAPicture) {
  Bytes good = PatternJpeg(64, 64, 3);
  // Two thirds of the file keeps the headers and enough scan data for the first rows.
  Bytes cut(good.begin(), good.begin() + good.size() * 2 / 3);
  TempFile file(cut);
  ImageLoader loader;
  std::string log;
  std::string errors = ReadCapturingErrors(&loader, file.path(), &log);
  EXPECT_EQ(log, "(jpeg) width: 64, height: 64\n");
  EXPECT_NE(errors.find("Premature end of JPEG file"), std::string::npos) << errors;
  ASSERT_NE(loader.pixels, nullptr);
  EXPECT_EQ(loader.bitsPerPixel, 24);
  // The top rows, read first, are intact and stored last.
  Bytes buffer = BufferOf(loader);
  Bytes expected = ExpectedPattern(64, 64, 3);
  // The first file row lies behind 63 others, from byte 63 * 64 * 3 = 12096 to the end.
  size_t topRow = 63 * 64 * 3;
  EXPECT_LE(MaxDifference(Bytes(buffer.begin() + topRow, buffer.end()),
                          Bytes(expected.begin() + topRow, expected.end())),
            6);
}

}  // namespace
