#include <gtest/gtest.h>

#include "captured_output.h"
#include "loader_fixtures.h"

namespace {

TEST(DecodeBmp, FourByTwoPictureIsRgbWithTheFilesFirstRowFirst) {
  // Bottom row: red, green, blue, white; top row: four greys. Stored as BGR.
  Bytes data = {0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255, 255,
                10, 10, 10,  20, 20,  20, 30,  30, 30, 40,  40,  40};
  TempFile file(BmpWithHeader(4, 2, 24, 0, data));
  ImageLoader loader;
  bool recognised = false;
  EXPECT_EQ(ReadCapturingLog(&loader, file.path(), &recognised),
            "(bmp) filesize: 78, width: 4, height: 2, bpp: 24\n");
  EXPECT_TRUE(recognised);
  EXPECT_EQ(loader.width, 4u);
  EXPECT_EQ(loader.height, 2u);
  EXPECT_EQ(loader.bitsPerPixel, 24);
  Bytes expected = {255, 0,  0,  0,  255, 0,  0,  0,  255, 255, 255, 255,
                    10,  10, 10, 20, 20,  20, 30, 30, 30,  40,  40,  40};
  EXPECT_EQ(BufferOf(loader), expected);
}

struct BmpLayout {
  int32_t width;
  int32_t height;
  uint32_t infoHeaderSize;
  bool topDown;
};

class DecodeBmpLayout : public testing::TestWithParam<BmpLayout> {};

// Rows padded to 4 bytes, pixel data after larger headers or OS/2's smaller
// one, and top-down files all end up as unpadded bottom-up rows.
TEST_P(DecodeBmpLayout, YieldsThePatternBottomUp) {
  const BmpLayout& layout = GetParam();
  TempFile file(PatternBmp(layout.width, layout.height, layout.infoHeaderSize, layout.topDown));
  ImageLoader loader;
  std::string log = ReadCapturingLog(&loader, file.path());
  int32_t fileHeight = layout.topDown ? -layout.height : layout.height;
  EXPECT_NE(log.find("width: " + std::to_string(layout.width) +
                     ", height: " + std::to_string(fileHeight) + ", bpp: 24\n"),
            std::string::npos)
      << log;
  ASSERT_NE(loader.pixels, nullptr);
  EXPECT_EQ(loader.width, (uint32_t)layout.width);
  EXPECT_EQ(loader.height, (uint32_t)layout.height);
  EXPECT_EQ(loader.bitsPerPixel, 24);
  EXPECT_EQ(BufferOf(loader), ExpectedPattern(layout.width, layout.height, 3));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DecodeBmpLayout,
                         testing::Values(BmpLayout{1, 3, 40, false}, BmpLayout{2, 2, 40, false},
                                         BmpLayout{3, 4, 40, false}, BmpLayout{4, 2, 40, false},
                                         BmpLayout{5, 3, 40, false}, BmpLayout{7, 2, 124, false},
                                         BmpLayout{4, 3, 108, false}, BmpLayout{5, 3, 40, true},
                                         BmpLayout{3, 2, 124, true}, BmpLayout{1, 1, 40, true},
                                         BmpLayout{5, 3, 12, false}, BmpLayout{4, 2, 12, false},
                                         BmpLayout{1, 2, 12, false}));

// OS/2's header is read as its own 16-bit fields: the log says what the file
// holds, and only 24 bits are taken.
TEST(DecodeBmp, Os2HeaderIsReadAsSixteenBitFields) {
  Bytes palette8 = BmpWithHeader(300, 200, 8, 0, Bytes(300 * 200, 1), 12);
  TempFile file(palette8);
  ImageLoader loader;
  EXPECT_EQ(ReadCapturingLog(&loader, file.path()),
            "(bmp) filesize: 60026, width: 300, height: 200, bpp: 8\n"
            "(bmp) format not supported, bpp: 8, compression: 0\n");
  EXPECT_EQ(loader.pixels, nullptr);
}

TEST(DecodeBmp, ZeroWidthOrHeightIsAnEmptyPictureWithoutProgress) {
  for (int32_t size : {0, 1}) {
    SCOPED_TRACE(size);
    TempFile file(BmpWithHeader(size, 1 - size, 24, 0, Bytes(8, 0)));
    ImageLoader loader;
    loader.progress = RecordProgress;
    ResetProgress();
    ReadCapturingLog(&loader, file.path());
    EXPECT_NE(loader.pixels, nullptr);
    EXPECT_EQ(loader.width * loader.height, 0u);
    EXPECT_EQ(loader.bitsPerPixel, 24);
    EXPECT_TRUE(ProgressCalls().empty());
  }
}

struct UnsupportedBmp {
  uint16_t bpp;
  uint32_t compression;
  const char* line;
};

TEST(DecodeBmp, OtherDepthsAndCompressionAreRejectedWithTheirValues) {
  const UnsupportedBmp cases[] = {
      {32, 0, "(bmp) format not supported, bpp: 32, compression: 0\n"},
      {32, 3, "(bmp) format not supported, bpp: 32, compression: 3\n"},
      {24, 1, "(bmp) format not supported, bpp: 24, compression: 1\n"},
      {8, 0, "(bmp) format not supported, bpp: 8, compression: 0\n"},
  };
  for (const UnsupportedBmp& c : cases) {
    SCOPED_TRACE(c.line);
    TempFile file(BmpWithHeader(2, 2, c.bpp, c.compression, Bytes(16, 7)));
    ImageLoader loader;
    bool recognised = false;
    std::string log = ReadCapturingLog(&loader, file.path(), &recognised);
    EXPECT_TRUE(recognised);
    EXPECT_EQ(log, "(bmp) filesize: 70, width: 2, height: 2, bpp: " + std::to_string(c.bpp) + "\n" +
                       c.line);
    EXPECT_EQ(loader.pixels, nullptr);
    EXPECT_EQ(loader.bitsPerPixel, 0);
  }
}

struct UnfitBmp {
  int32_t width;
  int32_t height;
  const char* line;
};

// Sides beyond the largest texture are in LargestPictureSide's table
// (read_image_file_test.cpp), with the other decoders'.
TEST(DecodeBmp, NegativeWidthYieldsNoPicture) {
  const UnfitBmp cases[] = {
      {-4, 2, "(bmp) size not supported, width: -4, height: 2\n"},
      {-1, -1, "(bmp) size not supported, width: -1, height: -1\n"},
  };
  for (const UnfitBmp& c : cases) {
    std::string line = c.line;
    SCOPED_TRACE(line);
    TempFile file(BmpWithHeader(c.width, c.height, 24, 0, Bytes(24, 7)));
    ImageLoader loader;
    std::string log = ReadCapturingLog(&loader, file.path());
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(loader.pixels, nullptr);
    EXPECT_EQ(loader.width, 0u);
    EXPECT_EQ(loader.height, 0u);
    EXPECT_EQ(loader.bitsPerPixel, 0);
  }
}

TEST(DecodeBmp, ShortFileLeavesTheUnreadRestZero) {
  Bytes whole = PatternBmp(3, 4);
  // Keep the first row (12 bytes with padding) and one pixel of the second.
  Bytes cut(whole.begin(), whole.begin() + 54 + 12 + 3);
  TempFile file(cut);
  ImageLoader loader;
  ReadCapturingLog(&loader, file.path());
  ASSERT_NE(loader.pixels, nullptr);
  Bytes expected = ExpectedPattern(3, 4, 3);
  std::fill(expected.begin() + 9 + 3, expected.end(), 0);
  EXPECT_EQ(BufferOf(loader), expected);
}

// Unpadded rows are read as one block: a file cut inside a pixel keeps only
// the whole pixels before it, and every row is still reported.
TEST(DecodeBmp, ShortUnpaddedFileKeepsOnlyWholePixelsAndReportsEveryRow) {
  Bytes whole = PatternBmp(4, 3);
  // The first row (12 bytes, no padding), one pixel and two bytes of the next.
  Bytes cut(whole.begin(), whole.begin() + 54 + 12 + 3 + 2);
  TempFile file(cut);
  ImageLoader loader;
  loader.progress = RecordProgress;
  ResetProgress();
  ReadCapturingLog(&loader, file.path());
  ASSERT_NE(loader.pixels, nullptr);
  Bytes expected = ExpectedPattern(4, 3, 3);
  std::fill(expected.begin() + 12 + 3, expected.end(), 0);
  EXPECT_EQ(BufferOf(loader), expected);
  const std::vector<ProgressCall>& calls = ProgressCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].percent, 66);
}

TEST(DecodeBmp, PixelOffsetPastTheEndGivesAnAllZeroPicture) {
  Bytes file = PatternBmp(2, 2);
  file[10] = 0x00, file[11] = 0x10;  // offset 4096
  TempFile temp(file);
  ImageLoader loader;
  ReadCapturingLog(&loader, temp.path());
  ASSERT_NE(loader.pixels, nullptr);
  EXPECT_EQ(BufferOf(loader), Bytes(12, 0));
}

// The pixels start at the offset field when it points past the headers, and
// right after them, wherever the information header of its size ends,
// when it points inside them. A 1x1 picture of blue (FF 00 00 in the file's
// order, then a byte of row padding) makes any other start show.
TEST(DecodeBmp, PixelsStartAtTheOffsetOrRightAfterAHeaderOfAnyKnownSize) {
  enum Placing { kZero, kInsideTheHeaders, kAtTheirEnd, kPastThemAfterAGap };
  const char* const placingNames[] = {"offset 0", "offset inside the headers",
                                      "offset at their end", "offset past a gap"};
  const Bytes blue = {0xFF, 0x00, 0x00, 0x00};
  const Bytes gap(8, 0xEE);
  for (uint32_t infoHeaderSize : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    for (Placing placing : {kZero, kInsideTheHeaders, kAtTheirEnd, kPastThemAfterAGap}) {
      SCOPED_TRACE(std::to_string(infoHeaderSize) + "-byte header, " + placingNames[placing]);
      uint32_t headersEnd = 14 + infoHeaderSize;
      Bytes pixelData = blue;
      uint32_t offset = placing == kZero               ? 0
                        : placing == kInsideTheHeaders ? 14 + infoHeaderSize / 2
                                                       : headersEnd;
      if (placing == kPastThemAfterAGap) {
        pixelData.insert(pixelData.begin(), gap.begin(), gap.end());
        offset += (uint32_t)gap.size();
      }
      Bytes file = BmpWithHeader(1, 1, 24, 0, pixelData, infoHeaderSize);
      for (int i = 0; i < 4; ++i) file[10 + i] = (unsigned char)(offset >> (8 * i));
      TempFile temp(file);
      ImageLoader loader;
      ReadCapturingLog(&loader, temp.path());
      ASSERT_NE(loader.pixels, nullptr);
      EXPECT_EQ(BufferOf(loader), Bytes({0x00, 0x00, 0xFF}));
    }
  }
}

TEST(DecodeBmp, ReportsProgressAtTheStartOfEveryRow) {
  TempFile file(PatternBmp(2, 3));
  ImageLoader loader;
  loader.progress = RecordProgress;
  ResetProgress();
  bool recognised = false;
  StdoutOf([&] { recognised = loader.ReadImageFile(file.path(), 6); });
  EXPECT_TRUE(recognised);
  const std::vector<ProgressCall>& calls = ProgressCalls();
  ASSERT_EQ(calls.size(), 3u);
  const float expected[] = {0, 33, 66};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].percent, expected[i]);
    EXPECT_EQ(calls[i].index, 6);
  }
}

}  // namespace
