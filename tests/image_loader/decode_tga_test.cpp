/*
 * Builds TGA files in memory, has the loader read them and compares the decoded buffer, log and
 * progress reports with values worked out beforehand. Each test fills a TgaHeader, TgaFile adds
 * the skipped fields, pixel data and footer, and a TempFile carries the bytes to ReadImageFile,
 * which knows a TGA by its footer. BufferOf then copies the pixels out, sized by what the loader
 * reports. Expected buffers have the bottom row first, whatever row order the file uses.
 */
#include <gtest/gtest.h>

#include "captured_output.h"
#include "loader_fixtures.h"

namespace {

struct TgaCase {
  const char* name;
  int channels;
  bool topFirst;
  unsigned char idLength;
  uint16_t colourMapLength;
  unsigned char colourMapEntryBits;
  bool rightFirst = false;
};

class DecodeTgaRaw : public testing::TestWithParam<TgaCase> {};

// Skipped fields, alpha kept in place, and every origin (the corner the file
// starts in) all give the pattern bottom-up, left to right, with red and blue
// swapped into place.
TEST_P(DecodeTgaRaw, YieldsThePatternBottomUp) {
  const TgaCase& c = GetParam();
  TgaHeader header;
  header.idLength = c.idLength;
  // The image type stays 2, true colour, so a colour map here is only data to step over before the
  // pixels.
  header.colourMapType = c.colourMapLength != 0;
  header.colourMapLength = c.colourMapLength;
  header.colourMapEntryBits = c.colourMapEntryBits;
  header.width = 5;
  header.height = 3;
  header.depth = (unsigned char)(c.channels * 8);
  // The low four bits count alpha bits, 0x10 starts rows at the right and 0x20 starts at the top:
  // RgbaTopRight gets 8 | 0x20 | 0x10 = 0x38.
  header.descriptor = (unsigned char)((c.channels == 4 ? 8 : 0) | (c.topFirst ? 0x20 : 0) |
                                      (c.rightFirst ? 0x10 : 0));
  TempFile file(TgaFile(header, TgaPatternPixels(5, 3, c.channels, c.topFirst, c.rightFirst)));
  ImageLoader loader;
  EXPECT_EQ(ReadCapturingLog(&loader, file.path()),
            "(tga) width: 5, height: 3, bpp: " + std::to_string(c.channels * 8) + "\n");
  ASSERT_NE(loader.pixels, nullptr);
  EXPECT_EQ(loader.width, 5u);
  EXPECT_EQ(loader.height, 3u);
  EXPECT_EQ(loader.bitsPerPixel, c.channels * 8);
  EXPECT_EQ(BufferOf(loader), ExpectedPattern(5, 3, c.channels));
}

// The last three cases move the pixels away from byte 18: by 255 bytes, by 3 entries of 15 bits
// rounded up to 2 bytes (6), and by 9 + 4 * 3 = 21.
INSTANTIATE_TEST_SUITE_P(Layouts, DecodeTgaRaw,
                         testing::Values(TgaCase{"Rgb", 3, false, 0, 0, 0},
                                         TgaCase{"Rgba", 4, false, 0, 0, 0},
                                         TgaCase{"RgbTopLeft", 3, true, 0, 0, 0},
                                         TgaCase{"RgbaTopLeft", 4, true, 0, 0, 0},
                                         TgaCase{"RgbBottomRight", 3, false, 0, 0, 0, true},
                                         TgaCase{"RgbaTopRight", 4, true, 0, 0, 0, true},
                                         TgaCase{"Id255", 3, false, 255, 0, 0},
                                         TgaCase{"ColourMap15Bit", 3, false, 0, 3, 15},
                                         TgaCase{"IdAndColourMap24Bit", 4, false, 9, 4, 24}),
                         [](const testing::TestParamInfo<TgaCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// Run-length packets: a run of four crossing from the first row into the
// second, then a raw packet of two.
TEST(DecodeTga, RunLengthPacketsAcrossRows) {
  for (bool topFirst : {false, true}) {
    for (int channels : {3, 4}) {
      SCOPED_TRACE(std::to_string(channels) + (topFirst ? " top-left" : " bottom-left"));
      TgaHeader header;
      header.imageType = 10;
      header.width = 3;
      header.height = 2;
      header.depth = (unsigned char)(channels * 8);
      // The alpha bit count stays 0 even with four channels, and the fourth byte is still expected
      // to come through.
      header.descriptor = topFirst ? 0x20 : 0;
      Bytes a = {1, 2, 3, 4}, b = {5, 6, 7, 8}, c = {9, 10, 11, 12};
      // The high bit marks a run and the low seven bits hold the count less one: 0x83 is 3 + 1 = 4
      // pixels, one more than a row holds.
      Bytes data = {0x83};
      data.insert(data.end(), a.begin(), a.begin() + channels);
      // Without the high bit the packet is raw: 0x01 announces 1 + 1 = 2 pixels, b and c.
      data.push_back(0x01);
      data.insert(data.end(), b.begin(), b.begin() + channels);
      data.insert(data.end(), c.begin(), c.begin() + channels);
      TempFile file(TgaFile(header, data));
      ImageLoader loader;
      ReadCapturingLog(&loader, file.path());
      ASSERT_NE(loader.pixels, nullptr);
      // In file order: a a a / a b c, each pixel swapped into RGB(A).
      auto rgb = [channels](const Bytes& bgr) {
        Bytes out = {bgr[2], bgr[1], bgr[0]};
        if (channels == 4) out.push_back(bgr[3]);
        return out;
      };
      Bytes first, second;
      for (int i = 0; i < 3; ++i) {
        Bytes p = rgb(a);
        first.insert(first.end(), p.begin(), p.end());
      }
      for (const Bytes* p : {&a, &b, &c}) {
        Bytes q = rgb(*p);
        second.insert(second.end(), q.begin(), q.end());
      }
      // The row that comes first in the file is the top one when topFirst is set, and then belongs
      // at the end of the buffer.
      Bytes expected = topFirst ? second : first;
      const Bytes& top = topFirst ? first : second;
      expected.insert(expected.end(), top.begin(), top.end());
      EXPECT_EQ(BufferOf(loader), expected);
    }
  }
}

TEST(DecodeTga, RunLengthPacketsPastTheBufferAreCutOff) {
  TgaHeader header;
  header.imageType = 10;
  header.width = 2;
  header.height = 1;
  // A run of 128 pixels for a picture of two, then a raw packet of 128.
  Bytes data = {0xff, 1, 2, 3, 0x7f};
  // All 128 raw pixels are really there, so the end of the picture has to stop the decoder, not
  // the end of the file.
  data.insert(data.end(), 128 * 3, 9);
  TempFile file(TgaFile(header, data));
  ImageLoader loader;
  ReadCapturingLog(&loader, file.path());
  // The buffer is 2 * 1 * 3 = 6 bytes and the run alone fills it, so no 9 may appear.
  EXPECT_EQ(BufferOf(loader), (Bytes{3, 2, 1, 3, 2, 1}));
}

// The footer must end the file, so what follows the short pixel data is the
// footer itself; past it the buffer stays zero.
TEST(DecodeTga, ShortPixelDataLeavesTheRestZero) {
  for (unsigned char imageType : {2, 10}) {
    SCOPED_TRACE(imageType);
    TgaHeader header;
    header.imageType = imageType;
    header.width = 4;
    header.height = 4;
    // Both forms give two whole pixels. The raw one adds a stray seventh byte, so the footer's
    // bytes complete the third pixel.
    Bytes data = imageType == 2 ? Bytes{1, 2, 3, 4, 5, 6, 7} : Bytes{0x00, 1, 2, 3, 0x00, 4, 5, 6};
    TempFile file(TgaFile(header, data));
    ImageLoader loader;
    ReadCapturingLog(&loader, file.path());
    ASSERT_NE(loader.pixels, nullptr);
    Bytes buffer = BufferOf(loader);
    ASSERT_EQ(buffer.size(), 48u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 6), (Bytes{3, 2, 1, 6, 5, 4}));
    // Raw data reaches furthest: 7 bytes plus the 26 of the footer make 33, which leaves 48 - 33 =
    // 15 untouched. The run-length form spends some footer bytes on packet headers and so ends
    // sooner.
    EXPECT_EQ(Bytes(buffer.begin() + 33, buffer.end()), Bytes(15, 0));
  }
}

TEST(DecodeTga, DepthsBelow24WarnAndAreNeitherSwappedNorUploadable) {
  struct Low {
    unsigned char imageType;
    unsigned char depth;
    size_t bytes;
  };
  // The last number is how many buffer bytes to compare: 3 * 2 pixels at 16 bits are 12. Depths of
  // 1 and 4 have no whole byte per pixel, so only the pointer is checked for them.
  const Low cases[] = {{3, 8, 6}, {1, 8, 6}, {2, 16, 12}, {3, 1, 0}, {2, 4, 0}};
  for (const Low& c : cases) {
    SCOPED_TRACE(std::to_string(c.imageType) + "/" + std::to_string(c.depth));
    TgaHeader header;
    header.imageType = c.imageType;
    // Type 1 brings a map of two 3-byte entries, which must be skipped for the comparison to start
    // at data[0].
    header.colourMapType = c.imageType == 1;
    header.colourMapLength = c.imageType == 1 ? 2 : 0;
    header.colourMapEntryBits = c.imageType == 1 ? 24 : 0;
    header.width = 3;
    header.height = 2;
    header.depth = c.depth;
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TempFile file(TgaFile(header, data));
    ImageLoader loader;
    EXPECT_EQ(ReadCapturingLog(&loader, file.path()),
              "(tga) width: 3, height: 2, bpp: " + std::to_string(c.depth) +
                  "\n(tga) WARNING: tga-loading for BPP < 24 not implemented!\n");
    EXPECT_EQ(loader.bitsPerPixel, c.depth);
    ASSERT_NE(loader.pixels, nullptr);
    EXPECT_EQ(Bytes(loader.pixels, loader.pixels + c.bytes),
              Bytes(data.begin(), data.begin() + c.bytes));
  }
}

// 16384 x 16384 at 64 bits would be 2 GiB, twice the largest texture's RGBA picture.
TEST(DecodeTga, DeepPictureBeyondTheLargestTexturesBufferYieldsNoPicture) {
  TgaHeader header;
  // Both sides equal the default largest side, so the refusal must come from the buffer's size, as
  // the different log message shows.
  header.width = 16384;
  header.height = 16384;
  header.depth = 64;
  // Sixteen bytes are enough because the picture has to be refused before its pixels matter.
  TempFile file(TgaFile(header, Bytes(16, 1)));
  ImageLoader loader;
  EXPECT_EQ(ReadCapturingLog(&loader, file.path()),
            "(tga) width: 16384, height: 16384, bpp: 64\n"
            "(tga) size not supported, width: 16384, height: 16384\n");
  EXPECT_EQ(loader.pixels, nullptr);
  EXPECT_EQ(loader.bitsPerPixel, 0);
}

TEST(DecodeTga, ReportsZeroAndHundred) {
  TgaHeader header;
  header.width = 2;
  header.height = 2;
  TempFile file(TgaFile(header, TgaPatternPixels(2, 2, 3)));
  ImageLoader loader;
  loader.progress = RecordProgress;
  // The recorded calls are shared by all tests in the process, so those of an earlier test must be
  // cleared first.
  ResetProgress();
  bool recognised = false;
  StdoutOf([&] { recognised = loader.ReadImageFile(file.path(), 2); });
  EXPECT_TRUE(recognised);
  // Stops the test if the count is wrong, since the lines below index both entries.
  ASSERT_EQ(ProgressCalls().size(), 2u);
  EXPECT_EQ(ProgressCalls()[0].percent, 0.0f);
  EXPECT_EQ(ProgressCalls()[1].percent, 100.0f);
  EXPECT_EQ(ProgressCalls()[1].index, 2);
}

}  // namespace
