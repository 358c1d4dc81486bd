/*
 * Builds small BMP, TGA and JPEG files in memory, each paired with a name that spells out its
 * parameters. One builder per format fills pixels from a shared byte pattern and adds the headers,
 * while two helpers derive variants by patching or cutting a finished file. The loops at the end
 * choose the combinations, and no state is kept here between calls.
 */
#include "seeds.h"

#include <stdint.h>
#include <string.h>

#include "bmp_writer.h"
#include "jpeg_writer.h"

namespace {

// A pattern in which every row and column differs, so that a picture read
// from the wrong place, turned or mirrored never matches.
unsigned char PatternByte(uint32_t x, uint32_t y, int channel) {
  // The sum keeps only its low eight bits. For channel 0, (1, 0) gives 37 + 13 = 50 and (0, 1)
  // gives 71 + 13 = 84.
  return static_cast<unsigned char>(x * 37 + y * 71 + static_cast<uint32_t>(channel) * 101 +
                                    ((x ^ y) & 3) * 13);
}

// Overwrites four existing bytes, lowest first; the caller must ensure that at + 4 lies within the
// buffer.
void PutAt(Bytes* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

Bytes BmpSeed(uint32_t infoSize, int32_t width, int32_t height) {
  // A negative height marks rows stored top-down, so only its magnitude counts rows; the sign
  // still reaches the header through fields.height.
  uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16, width 8 takes
  // exactly 24.
  size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  Bytes pixels(rowBytes * rows, 0);
  for (uint32_t r = 0; r < rows; ++r) {
    for (int32_t x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) pixels[r * rowBytes + x * 3 + c] = PatternByte(x, r, c);
    }
  }
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.infoHeaderSize = infoSize;
  return BmpFile(fields, pixels);
}

// Uncompressed (type 2) or run-length (type 10) true colour, with an image
// identifier of idLength bytes and a TGA 2.0 footer, which the loader
// recognises TGA files by.
Bytes TgaSeed(unsigned char type, unsigned char bits, unsigned char origin, unsigned char idLength,
              uint32_t width, uint32_t height) {
  uint32_t pixelBytes = bits / 8u;
  Bytes out(18, 0);
  out[0] = idLength;
  out[2] = type;
  out[12] = static_cast<unsigned char>(width);
  out[13] = static_cast<unsigned char>(width >> 8);
  out[14] = static_cast<unsigned char>(height);
  out[15] = static_cast<unsigned char>(height >> 8);
  out[16] = bits;
  // The low four bits give the alpha depth, 8 for 32-bit pixels; origin supplies bit 4 (right to
  // left) and bit 5 (top to bottom).
  out[17] = static_cast<unsigned char>(origin | (bits == 32 ? 8 : 0));
  for (unsigned char i = 0; i < idLength; ++i) out.push_back(static_cast<unsigned char>('a' + i));
  std::vector<Bytes> pixels;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      Bytes pixel(pixelBytes);
      // Pairs of equal pixels, so that run-length files hold runs and raw packets.
      for (uint32_t c = 0; c < pixelBytes; ++c)
        pixel[c] = PatternByte(x / 2, y, static_cast<int>(c));
      pixels.push_back(pixel);
    }
  }
  if (type == 2) {
    for (const Bytes& p : pixels) out.insert(out.end(), p.begin(), p.end());
  } else {
    for (size_t i = 0; i < pixels.size();) {
      // Runs are sought across row ends too. The header's seven bits hold the count minus one,
      // hence the limit of 128; a pair is written as 0x81 and one pixel.
      size_t run = 1;
      while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
      if (run > 1) {
        out.push_back(static_cast<unsigned char>(0x80 | (run - 1)));
        out.insert(out.end(), pixels[i].begin(), pixels[i].end());
      } else {
        // A raw packet of a single pixel, its count minus one being 0.
        out.push_back(0);
        out.insert(out.end(), pixels[i].begin(), pixels[i].end());
      }
      i += run;
    }
  }
  // Eight zero bytes mean no extension or developer area. The signature's terminating NUL belongs
  // to the format, so sizeof makes the footer 26 bytes.
  Bytes footer(8, 0);
  const char signature[18] = "TRUEVISION-XFILE.";
  footer.insert(footer.end(), signature, signature + sizeof signature);
  out.insert(out.end(), footer.begin(), footer.end());
  return out;
}

Bytes JpegSeed(int components, bool progressive, uint32_t width, uint32_t height) {
  JpegLayout layout;
  layout.width = width;
  layout.height = height;
  layout.components = components;
  layout.progressive = progressive;
  // JPEG is lossy, so decoded samples only come near the pattern.
  layout.quality = 90;
  return EncodeJpeg(layout, [&](uint32_t y, JSAMPLE* row) {
    for (uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) row[x * components + c] = PatternByte(x, y, c);
    }
  });
}

// The same file without its APP14 segment (Adobe's marker).
Bytes WithoutAdobeMarker(const Bytes& jpeg) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  size_t at = 2;
  // Segments carry lengths only up to start of scan (0xda); the compressed data after it cannot be
  // walked this way and is copied whole below.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xff && jpeg[at + 1] != 0xda) {
    // The length is big-endian and counts its own two bytes but not the marker's, hence the 2
    // added to each step.
    size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (jpeg[at + 1] != 0xee)
      out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + at + 2 + length);
    at += 2 + length;
  }
  out.insert(out.end(), jpeg.begin() + at, jpeg.end());
  return out;
}

}  // namespace

std::vector<Seed> GeneratedSeeds() {
  std::vector<Seed> seeds;
  for (uint32_t infoSize : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    for (int32_t width : {5, 8}) {
      for (int32_t height : {3, -3}) {
        if (infoSize == 12 && height < 0) continue;  // OS/2's sizes are unsigned
        std::string name = "bmp-h" + std::to_string(infoSize) + "-" + std::to_string(width) + "x" +
                           std::to_string(height);
        Bytes bmp = BmpSeed(infoSize, width, height);
        // The list takes its own copy, so patching bmp afterwards changes only the second seed.
        seeds.push_back({name + ".bmp", bmp});
        // Writers that leave the offset zero: the pixels follow the headers.
        PutAt(&bmp, 10, 0);
        seeds.push_back({name + "-offset0.bmp", bmp});
      }
    }
  }
  for (unsigned char type : {2, 10}) {
    for (unsigned char bits : {24, 32}) {
      for (unsigned char origin : {0x00, 0x10, 0x20, 0x30}) {
        std::string name = "tga-t" + std::to_string(type) + "-" + std::to_string(bits) + "-o" +
                           std::to_string(origin);
        // Origins appear in decimal, so 0x10 is named "o16".
        seeds.push_back({name + ".tga", TgaSeed(type, bits, origin, 0, 7, 5)});
      }
      seeds.push_back({"tga-t" + std::to_string(type) + "-" + std::to_string(bits) + "-id.tga",
                       TgaSeed(type, bits, 0x20, 5, 6, 4)});
    }
  }
  for (int components : {1, 3, 4}) {
    for (bool progressive : {false, true}) {
      std::string name =
          "jpeg-c" + std::to_string(components) + (progressive ? "-progressive" : "");
      // Neither 19 nor 13 is a multiple of 8, so the right and bottom edges hold partial blocks.
      Bytes jpeg = JpegSeed(components, progressive, 19, 13);
      seeds.push_back({name + ".jpg", jpeg});
      if (components == 4) seeds.push_back({name + "-no-adobe.jpg", WithoutAdobeMarker(jpeg)});
    }
  }
  return seeds;
}
