/*
 * Loads PNG files, some from the shared fixtures and some put together here chunk by chunk, and
 * checks the log, the description, the bottom-up pixels, the progress and libpng's errors. The
 * recorded depth decides the outcome: pictures of 24 and 32 bits are decoded, while the other
 * formats tested leave a description without pixels. Damage in the header leaves no picture, but
 * damage in the image data keeps the rows read before it. Tests that count progress calls reset
 * the shared record before loading.
 */
#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "captured_output.h"
#include "loader_fixtures.h"

namespace {

void AppendBigEndian32(Bytes* bytes, uint32_t value) {
  // The highest byte goes first, as PNG stores its numbers: 258 becomes 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back((unsigned char)(value >> shift));
}

// A chunk's length counts its data alone, while its checksum covers the type and the data but not
// the length. The type must have four characters, since exactly four are copied.
void AppendChunk(Bytes* file, const char* type, const Bytes& data) {
  AppendBigEndian32(file, (uint32_t)data.size());
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  file->insert(file->end(), typed.begin(), typed.end());
  AppendBigEndian32(file, (uint32_t)crc32(0, typed.data(), (uInt)typed.size()));
}

// An 8-bit RGB PNG whose zlib stream says its window is 1 KiB while it
// refers back further, as some writers leave them: the rows repeat the one
// six rows up, 6 x 193 bytes back. Compressed with zlib's whole window, then
// the stream's header claims the small one (its check bits made right).
Bytes PngClaimingAShortZlibWindow(const std::vector<Bytes>& rows, uint32_t width) {
  Bytes filtered;
  for (const Bytes& row : rows) {
    filtered.push_back(0);  // filter None
    filtered.insert(filtered.end(), row.begin(), row.end());
  }
  Bytes compressed(compressBound((uLong)filtered.size()));
  // compress2 takes the buffer's capacity in this variable and gives back the length it used,
  // hence the resize afterwards.
  uLongf compressedSize = (uLongf)compressed.size();
  if (compress2(compressed.data(), &compressedSize, filtered.data(), (uLong)filtered.size(), 9) !=
      Z_OK)
    return Bytes();
  compressed.resize(compressedSize);
  compressed[0] = 0x28;  // deflate, a window of 2^(2 + 8) bytes
  // This keeps the level and dictionary bits and clears the five check bits, to be filled in next.
  compressed[1] = (unsigned char)(compressed[1] & 0xE0);
  // zlib demands that the two header bytes, read as one big-endian number, divide by 31. For 28
  // C0, which is 10432, the remainder is 16, so 15 is added and 28 CF = 10447 = 31 * 337. The
  // outer % 31 adds nothing when the number already divides.
  compressed[1] =
      (unsigned char)(compressed[1] + (31 - (compressed[0] * 256 + compressed[1]) % 31) % 31);

  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  AppendBigEndian32(&header, width);
  AppendBigEndian32(&header, (uint32_t)rows.size());
  // Bit depth, colour type, compression, filter method and interlacing follow the two sizes, which
  // completes IHDR's 13 bytes.
  header.insert(header.end(), {8, PNG_COLOR_TYPE_RGB, 0, 0, 0});
  AppendChunk(&file, "IHDR", header);
  AppendChunk(&file, "IDAT", compressed);
  AppendChunk(&file, "IEND", Bytes());
  return file;
}

// True when zlib, held to the window the stream claims and taking the rows
// out one at a time as a PNG reader does, cannot inflate it.
bool RefersBeyondItsWindow(const Bytes& png, size_t rowBytes) {
  // IHDR takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of checksum.
  const size_t idatData = 8 + 25 + 8;  // the signature, IHDR, IDAT's length and type
  // IDAT's length starts at 8 + 25 = 33. This holds only while IDAT comes straight after IHDR, as
  // in the files built above.
  uint32_t length = (uint32_t)png[33] << 24 | png[34] << 16 | png[35] << 8 | png[36];
  z_stream stream = {};
  // Ten window bits are 1024 bytes, the size that the stream's header claims.
  if (inflateInit2(&stream, 10) != Z_OK) return false;
  Bytes row(rowBytes);
  stream.next_in = const_cast<unsigned char*>(png.data() + idatData);
  stream.avail_in = length;
  int result = Z_OK;
  while (result == Z_OK) {
    // Every call starts again in the same one-row buffer, so zlib can reach earlier rows only
    // through its own window. With the whole picture as one output buffer it could find them
    // there, and the fault would not show.
    stream.next_out = row.data();
    stream.avail_out = (uInt)row.size();
    result = inflate(&stream, Z_NO_FLUSH);
  }
  inflateEnd(&stream);
  // Only a data error counts. A stream that inflates to its end, or stops for lack of input, ends
  // the loop as well but gives false.
  return result == Z_DATA_ERROR;
}

struct PngCase {
  const char* name;
  int channels;
  bool interlaced;
  uint32_t width;
  uint32_t height;
};

class DecodePngTrueColour : public testing::TestWithParam<PngCase> {};

TEST_P(DecodePngTrueColour, YieldsThePatternBottomUp) {
  const PngCase& c = GetParam();
  TempFile file(PatternPng(c.width, c.height, c.channels, c.interlaced));
  ImageLoader loader;
  loader.progress = RecordProgress;
  ResetProgress();
  EXPECT_EQ(ReadCapturingLog(&loader, file.path()),
            "(png) width: " + std::to_string(c.width) + ", height: " + std::to_string(c.height) +
                ", bpp: " + std::to_string(c.channels * 8) + "\n");
  ASSERT_NE(loader.pixels, nullptr);
  EXPECT_EQ(loader.width, c.width);
  EXPECT_EQ(loader.height, c.height);
  EXPECT_EQ(loader.bitsPerPixel, c.channels * 8);
  EXPECT_EQ(BufferOf(loader), ExpectedPattern(c.width, c.height, c.channels));
  ASSERT_FALSE(ProgressCalls().empty());
  EXPECT_EQ(ProgressCalls().back().percent, 100.0f);
  // Interlaced pictures are read in several passes over the rows, so the number of calls only has
  // to be a multiple of the height.
  EXPECT_EQ(ProgressCalls().size() % c.height, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecodePngTrueColour,
                         testing::Values(PngCase{"Rgb", 3, false, 5, 3},
                                         PngCase{"Rgba", 4, false, 4, 6},
                                         PngCase{"RgbInterlaced", 3, true, 11, 9},
                                         PngCase{"RgbaInterlaced", 4, true, 9, 11},
                                         PngCase{"InterlacedOnePixel", 3, true, 1, 1}),
                         [](const testing::TestParamInfo<PngCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DecodePng, NonInterlacedProgressCountsRows) {
  TempFile file(PatternPng(3, 4, 3));
  ImageLoader loader;
  loader.progress = RecordProgress;
  ResetProgress();
  StdoutOf([&] { loader.ReadImageFile(file.path(), 1); });
  ASSERT_EQ(ProgressCalls().size(), 4u);
  // A row is reported after it is read, so the first of 4 gives 25 and none gives 0.
  const float expected[] = {25, 50, 75, 100};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ProgressCalls()[i].percent, expected[i]);
    EXPECT_EQ(ProgressCalls()[i].index, 1);
  }
}

struct StoredFormat {
  const char* name;
  int colourType;
  int bitDepth;
  int channels;
  // The recorded depth is channels times bit depth, so 16-bit RGB gives 3 * 16 = 48.
  uint16_t recordedBits;
};

// Formats that are never uploaded keep their stored depth, and their rows
// are not decoded: the description is there, the pixels are not.
TEST(DecodePng, OtherFormatsRecordTheirStoredDepthAndAreNotDecoded) {
  const StoredFormat cases[] = {
      {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, 1, 8},
      {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, 1, 1},
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1, 1, 1},
      {"grey 4", PNG_COLOR_TYPE_GRAY, 4, 1, 4},
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8, 1, 8},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16, 1, 16},
      {"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 16},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16, 3, 48},
      {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, 4, 64},
  };
  const uint32_t width = 7, height = 5;
  for (const StoredFormat& c : cases) {
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (interlaced ? " interlaced" : ""));
      // A row is rounded up to whole bytes: 7 pixels of 4 bits are 28 bits, and (28 + 7) / 8 = 4
      // bytes.
      size_t rowBytes = (width * c.channels * c.bitDepth + 7) / 8;
      std::vector<Bytes> rows(height, Bytes(rowBytes));
      for (uint32_t y = 0; y < height; ++y) {
        for (size_t i = 0; i < rowBytes; ++i) rows[y][i] = (unsigned char)(y * 37 + i * 11);
      }
      TempFile file(PngFile(width, height, c.colourType, c.bitDepth, interlaced, rows));
      ImageLoader loader;
      EXPECT_EQ(ReadCapturingLog(&loader, file.path()),
                "(png) width: 7, height: 5, bpp: " + std::to_string(c.recordedBits) + "\n");
      EXPECT_EQ(loader.bitsPerPixel, c.recordedBits);
      EXPECT_EQ(loader.width, width);
      EXPECT_EQ(loader.height, height);
      EXPECT_EQ(loader.pixels, nullptr);
    }
  }
}

// Recorded as 32 bits and so uploaded as RGBA: it is given true RGBA rows.
TEST(DecodePng, SixteenBitGreyWithAlphaBecomesRgba) {
  const uint32_t width = 3, height = 2;
  std::vector<Bytes> rows;
  Bytes expectedTopFirst;
  for (uint32_t y = 0; y < height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < width; ++x) {
      unsigned char grey = (unsigned char)(50 + x * 40 + y * 9),
                    alpha = (unsigned char)(250 - x * 60);
      // 16-bit samples are stored high byte first. The low bytes 0x12 and 0x34 must leave no
      // trace, because the expected picture holds the high bytes unchanged.
      row.insert(row.end(), {grey, 0x12, alpha, 0x34});
      expectedTopFirst.insert(expectedTopFirst.end(), {grey, grey, grey, alpha});
    }
    rows.push_back(row);
  }
  TempFile file(PngFile(width, height, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, rows));
  ImageLoader loader;
  EXPECT_EQ(ReadCapturingLog(&loader, file.path()), "(png) width: 3, height: 2, bpp: 32\n");
  EXPECT_EQ(loader.bitsPerPixel, 32);
  // A row is 3 pixels of 4 bytes, so 12 bytes in from the start is the second row. It goes first
  // to make the picture bottom-up.
  Bytes expected(expectedTopFirst.begin() + 12, expectedTopFirst.end());
  expected.insert(expected.end(), expectedTopFirst.begin(), expectedTopFirst.begin() + 12);
  EXPECT_EQ(BufferOf(loader), expected);
}

// Compressed data that stops early: libpng reports the error, the rows read
// so far stay and the others are zero.
TEST(DecodePng, ErrorInTheImageDataKeepsTheRowsReadSoFar) {
  const uint32_t width = 64, height = 64;
  std::vector<Bytes> rows;
  for (uint32_t y = 0; y < height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < width * 3; ++x)
      row.push_back((unsigned char)((x * 131 + y * 71) ^ (x * y)));
    rows.push_back(row);
  }
  Bytes whole = PngFile(width, height, PNG_COLOR_TYPE_RGB, 8, false, rows);
  // The cut has to fall inside the image data, late enough for the first row to be complete and
  // early enough for the last to be missing. Both checks at the end rely on that.
  Bytes cut(whole.begin(), whole.begin() + whole.size() / 2);
  TempFile file(cut);
  ImageLoader loader;
  std::string log;
  std::string errors = ReadCapturingErrors(&loader, file.path(), &log);
  EXPECT_EQ(log, "(png) width: 64, height: 64, bpp: 24\n");
  EXPECT_EQ(errors.rfind("libpng error: ", 0), 0u) << errors;
  ASSERT_NE(loader.pixels, nullptr);
  EXPECT_EQ(loader.bitsPerPixel, 24);
  // Only the two outermost rows are compared, since the row at which reading stops depends on how
  // the data was compressed.
  Bytes buffer = BufferOf(loader);
  // The first file row is the last buffer row; the bottom row was never read.
  EXPECT_EQ(Bytes(buffer.end() - width * 3, buffer.end()), rows[0]);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + width * 3), Bytes(width * 3, 0));
}

TEST(DecodePng, AStreamThatRefersBeyondItsClaimedWindowIsReadWhole) {
  const uint32_t width = 64, height = 34;
  std::vector<Bytes> rows;
  for (uint32_t y = 0; y < height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < width * 3; ++x) {
      // The first six rows are scrambled and every later one copies the row six above it. Matches
      // therefore lie 6 * 193 = 1158 bytes back, beyond the claimed 1024.
      row.push_back(y < 6 ? (unsigned char)((x * 2654435761u + y * 40503u) >> 13) : rows[y - 6][x]);
    }
    rows.push_back(row);
  }
  Bytes png = PngClaimingAShortZlibWindow(rows, width);
  // If the file inflated within its claimed window, the test would pass without showing anything.
  // The row length includes the filter byte: 1 + 192 = 193.
  ASSERT_TRUE(RefersBeyondItsWindow(png, 1 + width * 3)) << "the fixture no longer has the fault";
  TempFile file(png);
  ImageLoader loader;
  std::string log;
  std::string errors = ReadCapturingErrors(&loader, file.path(), &log);
  EXPECT_EQ(log, "(png) width: 64, height: 34, bpp: 24\n");
  EXPECT_EQ(errors, "");
  ASSERT_NE(loader.pixels, nullptr);
  Bytes expected;
  // The test comes before the decrement takes effect in the body, so y runs from 33 down to 0
  // although it is unsigned.
  for (uint32_t y = height; y-- > 0;)
    expected.insert(expected.end(), rows[y].begin(), rows[y].end());
  EXPECT_EQ(BufferOf(loader), expected);
}

TEST(DecodePng, ErrorInTheHeaderLeavesNoPicture) {
  Bytes file = PatternPng(4, 4, 3);
  // The checksum follows the 8-byte signature, 4 bytes of length, 4 of type and 13 of data, which
  // makes 29.
  file[29] ^= 0xff;  // IHDR's checksum
  TempFile temp(file);
  ImageLoader loader;
  std::string log;
  std::string errors = ReadCapturingErrors(&loader, temp.path(), &log);
  // The header fails before its sizes are accepted, so not even the line with the width and height
  // is printed.
  EXPECT_EQ(log, "");
  EXPECT_EQ(errors.rfind("libpng error: ", 0), 0u) << errors;
  EXPECT_EQ(loader.pixels, nullptr);
}

}  // namespace
