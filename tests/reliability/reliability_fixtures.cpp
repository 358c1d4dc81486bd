/*
 * Supplies the inputs of the sweeps and of the fixture writer as named byte buffers. Pictures and
 * modules are generated in memory by the helpers of the other tests, while folders of test data
 * are read from disk into the same form. The extension in a name matters, since the picture sweep
 * chooses its zero-tail check by it.
 */
#include "reliability_fixtures.h"

#include <dirent.h>
#include <stdio.h>

#include <algorithm>

#include <png.h>

#include "loader_fixtures.h"
#include "test_modules.h"

std::vector<NamedFile> PictureFixtures() {
  TgaHeader rgb24;
  rgb24.width = 5;
  rgb24.height = 3;
  TgaHeader rgba32 = rgb24;
  rgba32.depth = 32;
  rgba32.descriptor = 0x28;  // top-left origin, 8 alpha bits
  // Puts data between header and pixels that a reader has to skip: 7 id bytes and 4 map entries of
  // 15 bits, stored in 2 bytes each, so the pixels start at 18 + 7 + 8 = 33.
  TgaHeader mapped = rgb24;
  mapped.idLength = 7;
  mapped.colourMapType = 1;
  mapped.colourMapLength = 4;
  mapped.colourMapEntryBits = 15;
  TgaHeader runLength = rgb24;
  runLength.imageType = 10;
  Bytes runs = {0x83, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x8A, 13, 14, 15};
  // Descriptor bits 0x20 and 0x10 together mean rows from the top and pixels from the right.
  TgaHeader topRight = rgb24;
  topRight.descriptor = 0x30;
  TgaHeader grey = rgb24;
  grey.imageType = 3;
  grey.depth = 8;

  std::vector<Bytes> greyRows = {{0, 64, 128}, {255, 32, 16}};
  // Rows are packed as PNG stores them: 4 pixels of 4 bits fill 2 bytes here, and 2 grey-alpha
  // pixels of 16-bit samples fill 8 below.
  std::vector<Bytes> paletteRows = {{0x12, 0x34}, {0x56, 0x78}};
  std::vector<Bytes> greyAlphaRows = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};

  return {
      {"rgb24_4x2.bmp", PatternBmp(4, 2)},
      {"rgb24_5x3_padded.bmp", PatternBmp(5, 3)},
      {"rgb24_3x2_v5header.bmp", PatternBmp(3, 2, 124)},
      {"rgb24_3x3_topdown.bmp", PatternBmp(3, 3, 40, true)},
      {"rgb24_5x3_os2.bmp", PatternBmp(5, 3, 12)},
      {"rgb32_2x2.bmp", BmpWithHeader(2, 2, 32, 0, Bytes(16, 0x80))},
      {"rgb24_5x3.tga", TgaFile(rgb24, TgaPatternPixels(5, 3, 3))},
      {"rgba32_5x3_topleft.tga", TgaFile(rgba32, TgaPatternPixels(5, 3, 4, true))},
      {"rgb24_5x3_colourmap.tga", TgaFile(mapped, TgaPatternPixels(5, 3, 3))},
      {"rgb24_5x3_runlength.tga", TgaFile(runLength, runs)},
      {"rgb24_5x3_topright.tga", TgaFile(topRight, TgaPatternPixels(5, 3, 3, true, true))},
      {"grey8_5x3.tga", TgaFile(grey, Bytes(15, 0x40))},
      {"rgb_6x4.jpg", PatternJpeg(6, 4, 3)},
      {"grey_6x4.jpg", PatternJpeg(6, 4, 1)},
      {"cmyk_6x4.jpg", PatternJpeg(6, 4, 4)},
      {"rgb_6x4_progressive.jpg", PatternJpeg(6, 4, 3, true)},
      {"rgb_5x3.png", PatternPng(5, 3, 3)},
      {"rgba_5x3.png", PatternPng(5, 3, 4)},
      {"rgb_5x3_interlaced.png", PatternPng(5, 3, 3, true)},
      {"grey8_3x2.png", PngFile(3, 2, PNG_COLOR_TYPE_GRAY, 8, false, greyRows)},
      {"palette4_4x2.png", PngFile(4, 2, PNG_COLOR_TYPE_PALETTE, 4, false, paletteRows)},
      {"greyalpha16_2x2.png", PngFile(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, greyAlphaRows)},
  };
}

std::vector<NamedFile> ModuleFixtures() {
  return {
      {"short_tone.it", ShortToneModule()},
      {"tone_32_rows.it", ToneModule(32, 3, 125)},
  };
}

std::vector<NamedFile> TestDataFiles(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list, not an error, so callers that need files
  // must check for that.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      // Keeps regular files only, which also drops "." and "..".
      if (entry->d_type == DT_REG) names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order; sorting keeps runs and reports comparable.
  std::sort(names.begin(), names.end());
  std::vector<NamedFile> files;
  for (const std::string& name : names) files.push_back({name, ReadFileBytes(folder + "/" + name)});
  return files;
}
