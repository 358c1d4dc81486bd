/*
 * Makes the pictures the tests feed to the loader and collects what comes back. PatternPixel is
 * the common source: the BMP, TGA, JPEG and PNG builders write its colours in their own row and
 * channel order, while ExpectedPattern gives the buffer they should decode to. A test usually
 * passes such bytes to a TempFile, reads it through ReadCapturingLog and compares BufferOf with
 * the expectation. Progress reports gather in one list that lasts for the whole process, so tests
 * call ResetProgress before reading.
 */
#include "loader_fixtures.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "captured_output.h"
#include "jpeg_writer.h"
#include "png_writer.h"

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same path, which is why TempFile adds a serial number.
std::string ScratchPath(const std::string& name) {
  return testing::TempDir() + "pomrel_" + std::to_string(getpid()) + "_" + name;
}

TempFile::TempFile(const Bytes& content) {
  static int serial = 0;
  path_ = ScratchPath("fixture_" + std::to_string(serial++));
  // A constructor cannot use gtest's fatal assertions, which return from the function, so the
  // failure is recorded and the test goes on.
  if (!WriteFileBytes(path_, content)) ADD_FAILURE() << "cannot write " << path_;
}

TempFile::~TempFile() { remove(path_.c_str()); }

Rgba PatternPixel(uint32_t x, uint32_t y) {
  Rgba p;
  // The casts keep the low byte, so values wrap in larger pictures: red reaches 40 + 31 * 7 = 257
  // at x = 31 and becomes 1. Pixel (1, 2) is 47, 52, 193, 240.
  p.r = (unsigned char)(40 + x * 7);
  p.g = (unsigned char)(30 + y * 11);
  p.b = (unsigned char)(200 - x * 3 - y * 2);
  p.a = (unsigned char)(255 - (x + y) * 5);
  return p;
}

Bytes ExpectedPattern(uint32_t width, uint32_t height, int channels) {
  Bytes out;
  // Testing before the decrement lets an unsigned counter reach row 0 and stop: height 3 visits 2,
  // 1, 0, and height 0 visits nothing.
  for (uint32_t row = height; row-- > 0;) {
    for (uint32_t x = 0; x < width; ++x) {
      Rgba p = PatternPixel(x, row);
      out.push_back(p.r);
      out.push_back(p.g);
      out.push_back(p.b);
      if (channels == 4) out.push_back(p.a);
    }
  }
  return out;
}

Bytes BufferOf(const ImageLoader& loader) {
  if (loader.pixels == nullptr) return Bytes();
  // The cast comes first so that the product is not worked out in 32 bits. Depths below 8 divide
  // to 0 and give an empty result, just as a missing picture does.
  size_t size = (size_t)loader.width * loader.height * (loader.bitsPerPixel / 8);
  return Bytes(loader.pixels, loader.pixels + size);
}

std::string ReadCapturingLog(ImageLoader* loader, const char* path, bool* recognised) {
  bool result = false;
  std::string log = StdoutOf([&] { result = loader->ReadImageFile(path, 0); });
  if (recognised != nullptr) *recognised = result;
  return log;
}

std::string ReadCapturingErrors(ImageLoader* loader, const char* path, std::string* log) {
  // One capture runs inside the other, which keeps the two streams apart. Here log is written
  // without a check, so it must not be null.
  return StderrOf([&] { *log = ReadCapturingLog(loader, path); });
}

// The loader's callback is a plain function without a context argument, so its calls have to land
// in a variable outside it.
static std::vector<ProgressCall> progressCalls;
void ResetProgress() { progressCalls.clear(); }
void RecordProgress(float percent, int index) { progressCalls.push_back({percent, index}); }
// This refers to the live list: the next ResetProgress empties it, so a caller comparing two reads
// must copy it.
const std::vector<ProgressCall>& ProgressCalls() { return progressCalls; }

Bytes BmpWithHeader(int32_t width, int32_t height, uint16_t bpp, uint32_t compression,
                    const Bytes& pixelData, uint32_t infoHeaderSize) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.bitsPerPixel = bpp;
  fields.compression = compression;
  fields.infoHeaderSize = infoHeaderSize;
  return BmpFile(fields, pixelData);
}

Bytes PatternBmp(int32_t width, int32_t height, uint32_t infoHeaderSize, bool topDown) {
  // Each padded row ends on a multiple of four, so the length of the whole buffer tells how much
  // padding the current row needs: width 5 gives 15 bytes and one of filler.
  Bytes data;
  for (int32_t i = 0; i < height; ++i) {
    uint32_t y = topDown ? (uint32_t)i : (uint32_t)(height - 1 - i);
    for (int32_t x = 0; x < width; ++x) {
      Rgba p = PatternPixel((uint32_t)x, y);
      data.push_back(p.b);
      data.push_back(p.g);
      data.push_back(p.r);
    }
    while (data.size() % 4 != 0) data.push_back(0xAB);
  }
  // A negative height is how BMP marks rows stored from the top.
  return BmpWithHeader(width, topDown ? -height : height, 24, 0, data, infoHeaderSize);
}

Bytes TgaFooter() {
  // The 17 characters and their terminating zero all belong to the footer, making 8 + 18 = 26
  // bytes. Without that zero the loader does not recognise the file.
  const char signature[18] = "TRUEVISION-XFILE.";
  Bytes out(8 + sizeof signature, 0);
  memcpy(&out[8], signature, sizeof signature);
  return out;
}

Bytes TgaFile(const TgaHeader& h, const Bytes& pixelData, bool footer) {
  Bytes out = {h.idLength, h.colourMapType, h.imageType};
  PutU16(&out, 0);
  PutU16(&out, h.colourMapLength);
  out.push_back(h.colourMapEntryBits);
  // Four zero bytes cover two 16-bit fields, the x and y origin, and help bring the header to 18
  // bytes.
  PutU32(&out, 0);
  PutU16(&out, h.width);
  PutU16(&out, h.height);
  out.push_back(h.depth);
  out.push_back(h.descriptor);
  // Entries take whole bytes, so 15 bits round up to 2 and three entries take 6. The length alone
  // decides this; colourMapType is not consulted.
  size_t skipped = h.idLength + (size_t)h.colourMapLength * ((h.colourMapEntryBits + 7) / 8);
  out.insert(out.end(), skipped, 0xEE);
  out.insert(out.end(), pixelData.begin(), pixelData.end());
  // Tests that call the decoder directly leave the footer out, so that cut pixel data really ends
  // the file.
  if (footer) {
    Bytes f = TgaFooter();
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

Bytes TgaPatternPixels(uint32_t width, uint32_t height, int channels, bool topFirst,
                       bool rightFirst) {
  Bytes out;
  for (uint32_t i = 0; i < height; ++i) {
    // Here i and j count in file order, while x and y are the place in the picture: with width 5
    // and rightFirst, j = 0 is x = 4.
    uint32_t y = topFirst ? i : height - 1 - i;
    for (uint32_t j = 0; j < width; ++j) {
      uint32_t x = rightFirst ? width - 1 - j : j;
      Rgba p = PatternPixel(x, y);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
      if (channels == 4) out.push_back(p.a);
    }
  }
  return out;
}

static Bytes EncodePatternJpeg(const JpegLayout& layout) {
  const int components = layout.components;
  return EncodeJpeg(layout, [&](uint32_t y, JSAMPLE* row) {
    for (uint32_t x = 0; x < layout.width; ++x) {
      Rgba p = PatternPixel(x, y);
      JSAMPLE* out = row + x * components;
      if (components == 1) {
        // A grey picture carries the green channel alone, so expected values must come from p.g.
        out[0] = p.g;
      } else if (components == 3) {
        out[0] = p.r, out[1] = p.g, out[2] = p.b;
      } else {
        // Adobe's inverted CMYK: with no black ink the stored values are the colour.
        out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
      }
    }
  });
}

static JpegLayout PatternJpegLayout(uint32_t width, uint32_t height, int components) {
  JpegLayout layout;
  layout.width = width;
  layout.height = height;
  layout.components = components;
  // Top quality and unreduced chroma keep the decoded colours close to the pattern, though JPEG
  // remains lossy.
  layout.quality = 100;
  layout.fullChroma = true;
  return layout;
}

Bytes PatternJpeg(uint32_t width, uint32_t height, int components, bool progressive) {
  JpegLayout layout = PatternJpegLayout(width, height, components);
  layout.progressive = progressive;
  return EncodePatternJpeg(layout);
}

const std::vector<CmykJpegCase> kCmykJpegCases = {
    {"written", AdobeMarker::kWritten, false},
    {"left_out", AdobeMarker::kLeftOut, false},
    {"name_damaged", AdobeMarker::kNameDamaged, false},
    {"cut_short", AdobeMarker::kCutShort, false},
    {"ycck", AdobeMarker::kWritten, true},
};

Bytes PatternCmykJpeg(uint32_t width, uint32_t height, AdobeMarker marker, bool ycck) {
  JpegLayout layout = PatternJpegLayout(width, height, 4);
  layout.ycck = ycck;
  // The two damaged forms also start from a marker libjpeg wrote, which is then patched below.
  layout.adobeMarker = marker != AdobeMarker::kLeftOut;
  Bytes out = EncodePatternJpeg(layout);
  if (marker != AdobeMarker::kNameDamaged && marker != AdobeMarker::kCutShort) return out;
  // APP14: FF EE, a length of 14, "Adobe", version, two flag words and the
  // transform, right after the start of image and the JFIF marker.
  const unsigned char app14[] = {0xFF, 0xEE, 0x00, 0x0E, 'A', 'd', 'o', 'b', 'e'};
  Bytes::iterator at = std::search(out.begin(), out.end(), app14, app14 + sizeof app14);
  if (at == out.end()) {
    ADD_FAILURE() << "libjpeg wrote no Adobe marker";
    return out;
  }
  if (marker == AdobeMarker::kNameDamaged) {
    // The length stays right, so a reader can still step over the segment; only the name no longer
    // matches.
    at[4] = 'a';
  } else {
    // Only the name is left: 2 + 5 bytes, too few for libjpeg to take.
    at[3] = 0x07;
    // The 7 bytes dropped are version, flags and transform (2 + 4 + 1). They must go together with
    // the new length, or a reader would look for the next marker in the wrong place.
    out.erase(at + sizeof app14, at + sizeof app14 + 7);
  }
  return out;
}

Bytes PngFile(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced,
              const std::vector<Bytes>& rows) {
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = colourType;
  layout.bitDepth = bitDepth;
  layout.interlaced = interlaced;
  // Many small IDAT chunks, so that a file cut short still holds whole ones.
  layout.compressionBufferSize = 512;
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    // The palette has one entry for each index the depth can express, 16 at 4 bits and at most
    // 256. Entry 10 is (10, 245, 5).
    for (int i = 0; i < 1 << (bitDepth < 8 ? bitDepth : 8); ++i) {
      layout.palette.push_back({(png_byte)i, (png_byte)(255 - i), (png_byte)(i / 2)});
    }
  }
  // The encoder gets pointers straight into rows, so there must be a row for each y below height,
  // long enough for the width and depth.
  Bytes out = EncodePng(layout, [&rows](uint32_t y) { return rows[y].data(); });
  if (out.empty()) ADD_FAILURE() << "libpng could not write the fixture";
  return out;
}

Bytes PngHeaderOnly(uint32_t width, uint32_t height, int colourType) {
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = colourType;
  layout.headerOnly = true;
  Bytes out = EncodePng(layout, nullptr);
  const unsigned char idat[] = {0, 0, 0, 16, 'I', 'D', 'A', 'T'};
  out.insert(out.end(), idat, idat + sizeof idat);
  // The chunk claims 16 bytes of data, and 4 more stand where its checksum goes. Zeros are no
  // valid zlib stream, so libpng can report the header but fails once it decodes rows.
  out.insert(out.end(), 20, 0);
  return out;
}

Bytes PatternPng(uint32_t width, uint32_t height, int channels, bool interlaced) {
  std::vector<Bytes> rows;
  for (uint32_t y = 0; y < height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < width; ++x) {
      Rgba p = PatternPixel(x, y);
      row.push_back(p.r);
      row.push_back(p.g);
      row.push_back(p.b);
      if (channels == 4) row.push_back(p.a);
    }
    rows.push_back(row);
  }
  return PngFile(width, height, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8,
                 interlaced, rows);
}
