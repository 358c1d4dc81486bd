#include "hostile_inputs.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "bmp_writer.h"
#include "jpeg_writer.h"
#include "png_writer.h"

namespace {

// A greyscale JPEG of a gradient; with a scan script the scans are the script's.
Bytes GreyJpeg(uint32_t width, uint32_t height, bool progressive, const jpeg_scan_info* script,
               int scriptScans) {
  JpegLayout layout;
  layout.width = width;
  layout.height = height;
  layout.components = 1;
  layout.progressive = progressive;
  layout.scanScript = script;
  layout.scriptScans = scriptScans;
  return EncodeJpeg(layout, [width](uint32_t y, JSAMPLE* row) {
    for (uint32_t x = 0; x < width; ++x) row[x] = static_cast<JSAMPLE>((x * 7 + y * 3) & 0xff);
  });
}

size_t FindMarker(const Bytes& jpeg, unsigned char marker) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  }
  return jpeg.size();
}

void PutBigEndian16(Bytes* bytes, size_t at, uint32_t value) {
  (*bytes)[at] = static_cast<unsigned char>(value >> 8);
  (*bytes)[at + 1] = static_cast<unsigned char>(value & 0xff);
}

void PutBytes(Bytes* out, const char* text, size_t size) {
  out->insert(out->end(), text, text + size);
}

void PadTo(Bytes* out, size_t size) {
  if (out->size() < size) out->resize(size, 0);
}

// An Impulse Tracker header in sample mode, stereo, up to its order list.
Bytes ItHeader(const char* name, int orders, int samples, int patterns) {
  Bytes out;
  PutBytes(&out, "IMPM", 4);
  PutBytes(&out, name, strlen(name));
  PadTo(&out, 0x1E);
  PutU16(&out, 0x1004);  // pattern row highlight
  PutU16(&out, static_cast<uint32_t>(orders));
  PutU16(&out, 0);  // instruments
  PutU16(&out, static_cast<uint32_t>(samples));
  PutU16(&out, static_cast<uint32_t>(patterns));
  PutU16(&out, 0x0214);  // made with, and for, Impulse Tracker 2.14
  PutU16(&out, 0x0214);
  PutU16(&out, 0x0001);  // stereo, sample mode
  PutU16(&out, 0);
  out.insert(out.end(), {128, 48, 6, 125, 128, 0});
  PutU16(&out, 0);  // no message
  PutU32(&out, 0);
  PutU32(&out, 0);
  PadTo(&out, 0x40);
  out.insert(out.end(), 64, 32);  // channel pans
  out.insert(out.end(), 64, 64);  // channel volumes
  return out;
}

}  // namespace

Bytes JpegOfEmptyScans(uint32_t width, uint32_t height, int scans) {
  const jpeg_scan_info dcOnly = {1, {0, 0, 0, 0}, 0, 0, 0, 0};
  Bytes small = GreyJpeg(16, 16, false, &dcOnly, 1);
  size_t frame = FindMarker(small, 0xC2);
  size_t scan = FindMarker(small, 0xDA);
  size_t end = FindMarker(small, 0xD9);
  if (frame == small.size() || scan == small.size() || end == small.size()) return Bytes();
  PutBigEndian16(&small, frame + 5, height);
  PutBigEndian16(&small, frame + 7, width);
  Bytes out(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(scan));
  for (int i = 0; i < scans; ++i) {
    out.insert(out.end(), small.begin() + static_cast<std::ptrdiff_t>(scan),
               small.begin() + static_cast<std::ptrdiff_t>(end));
  }
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

Bytes ProgressiveGreyJpeg(uint32_t width, uint32_t height) {
  return GreyJpeg(width, height, true, nullptr, 0);
}

Bytes PngWithTextChunks(int chunks, size_t inflatedBytes) {
  std::string text(inflatedBytes, 'a');
  std::vector<std::string> keys;
  for (int i = 0; i < chunks; ++i) keys.push_back("Comment" + std::to_string(i));
  PngLayout layout;
  layout.width = 4;
  layout.height = 4;
  layout.texts.resize(static_cast<size_t>(chunks));
  for (int i = 0; i < chunks; ++i) {
    png_text& t = layout.texts[static_cast<size_t>(i)];
    memset(&t, 0, sizeof t);
    t.compression = PNG_TEXT_COMPRESSION_zTXt;
    t.key = const_cast<char*>(keys[static_cast<size_t>(i)].c_str());
    t.text = const_cast<char*>(text.c_str());
    t.text_length = text.size();
  }
  const Bytes row(4 * 3, 0x80);
  return EncodePng(layout, [&row](uint32_t) { return row.data(); });
}

// The palette: black, which the tRNS chunk makes transparent, and white.
Bytes OneBitPalettePng(uint32_t side) {
  PngLayout layout;
  layout.width = side;
  layout.height = side;
  layout.colourType = PNG_COLOR_TYPE_PALETTE;
  layout.bitDepth = 1;
  layout.palette = {{0, 0, 0}, {255, 255, 255}};
  layout.transparency = {0};
  const Bytes row((side + 7) / 8, 0);
  return EncodePng(layout, [&row](uint32_t) { return row.data(); });
}

Bytes ItOfSharedSample(int entries, size_t sampleBytes) {
  // Pattern 0 (an empty one, since there are no patterns), then the end of the song.
  Bytes out = ItHeader("shared sample", 2, entries, 0);
  out.push_back(0);
  out.push_back(255);
  size_t offsets = out.size();
  size_t header = offsets + 4 * static_cast<size_t>(entries);
  for (int i = 0; i < entries; ++i) PutU32(&out, static_cast<uint32_t>(header));
  PutBytes(&out, "IMPS", 4);
  PutBytes(&out, "shared", 6);
  PadTo(&out, header + 0x11);
  out.insert(out.end(), {64, 0x01, 64});  // global volume, a sample, volume
  PutBytes(&out, "shared", 6);
  PadTo(&out, header + 0x2E);
  out.insert(out.end(), {0x01, 0});  // signed samples, no pan
  PutU32(&out, static_cast<uint32_t>(sampleBytes));
  PutU32(&out, 0);
  PutU32(&out, 0);
  PutU32(&out, 8363);
  PutU32(&out, 0);
  PutU32(&out, 0);
  PutU32(&out, static_cast<uint32_t>(header + 0x50));
  out.insert(out.end(), 4, 0);  // no vibrato
  for (size_t i = 0; i < sampleBytes; ++i)
    out.push_back(static_cast<unsigned char>((i * 13) & 0x7f));
  return out;
}

Bytes S3mOfSharedSample(int entries, size_t sampleBytes) {
  Bytes out;
  PutBytes(&out, "shared sample", 13);
  PadTo(&out, 0x1C);
  out.insert(out.end(), {0x1A, 16, 0, 0});
  PutU16(&out, 2);  // orders: pattern 0, then the end of the song
  PutU16(&out, static_cast<uint32_t>(entries));
  PutU16(&out, 0);  // patterns: pattern 0 is an empty one
  PutU16(&out, 0);
  PutU16(&out, 0x1320);  // made with Scream Tracker 3.20
  PutU16(&out, 2);       // unsigned samples
  PutBytes(&out, "SCRM", 4);
  out.insert(out.end(), {64, 6, 125, 0xB0, 16, 0xFC});
  PadTo(&out, 0x40);
  for (int channel = 0; channel < 32; ++channel) out.push_back(channel < 4 ? channel : 255);
  out.push_back(0);
  out.push_back(255);
  // Every instrument's parapointer names the one header, on a 16-byte boundary.
  size_t header = (out.size() + 2 * static_cast<size_t>(entries) + 15) / 16 * 16;
  for (int i = 0; i < entries; ++i) PutU16(&out, static_cast<uint32_t>(header / 16));
  PadTo(&out, header);
  size_t data = (header + 0x50 + 15) / 16 * 16;
  out.push_back(1);  // a sample
  PutBytes(&out, "shared", 6);
  PadTo(&out, header + 0x0D);
  out.push_back(static_cast<unsigned char>((data / 16) >> 16));
  PutU16(&out, static_cast<uint32_t>((data / 16) & 0xffff));
  PutU32(&out, static_cast<uint32_t>(sampleBytes));
  PutU32(&out, 0);
  PutU32(&out, 0);
  out.insert(out.end(), {64, 0, 0, 0});  // volume, reserved, not packed, no flags
  PutU32(&out, 8363);
  PadTo(&out, header + 0x30);
  PutBytes(&out, "shared", 6);
  PadTo(&out, header + 0x4C);
  PutBytes(&out, "SCRS", 4);
  PadTo(&out, data);
  for (size_t i = 0; i < sampleBytes; ++i)
    out.push_back(static_cast<unsigned char>(128 + ((i * 13) & 0x3f)));
  return out;
}

Bytes ItOfLongSong(int orders, int rows) {
  Bytes out = ItHeader("long song", orders + 1, 0, 1);
  out.insert(out.end(), static_cast<size_t>(orders), 0);
  out.push_back(255);
  PutU32(&out, static_cast<uint32_t>(out.size() + 4));
  // The pattern: its packed length, its rows, four reserved bytes, then an
  // empty row (a single zero) for every row.
  PutU16(&out, static_cast<uint32_t>(rows));
  PutU16(&out, static_cast<uint32_t>(rows));
  PutU32(&out, 0);
  out.insert(out.end(), static_cast<size_t>(rows), 0);
  return out;
}
