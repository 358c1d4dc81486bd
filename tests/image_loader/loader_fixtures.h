// Small pictures written byte by byte (BMP, TGA) or encoded through libjpeg
// and libpng, and the helpers the image loader's tests share.
#ifndef POMREL_TESTS_IMAGE_LOADER_FIXTURES_H
#define POMREL_TESTS_IMAGE_LOADER_FIXTURES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "bmp_writer.h"
#include "file_bytes.h"
#include "image_loader.h"

// A file in the test's temporary folder, removed again when it goes.
class TempFile {
 public:
  explicit TempFile(const Bytes& content);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// A path in the test's temporary folder that no other test process uses.
std::string ScratchPath(const std::string& name);

// The colour of pixel (x, y), y counted from the top: distinct in every
// channel so that swapped channels, rows or columns show.
struct Rgba {
  unsigned char r, g, b, a;
};
Rgba PatternPixel(uint32_t x, uint32_t y);

// The buffer the loader should hold for the pattern: bottom row first.
Bytes ExpectedPattern(uint32_t width, uint32_t height, int channels);

// The loader's buffer as bytes: height rows of width pixels of bitsPerPixel.
Bytes BufferOf(const ImageLoader& loader);

// Runs ReadImageFile and returns what it printed on standard output.
std::string ReadCapturingLog(ImageLoader* loader, const char* path, bool* recognised = nullptr);
// The same with its log in *log, returning what it wrote to standard error
// (libjpeg's and libpng's messages).
std::string ReadCapturingErrors(ImageLoader* loader, const char* path, std::string* log);

// Every progress report since the last Reset.
struct ProgressCall {
  float percent;
  int index;
};
void ResetProgress();
void RecordProgress(float percent, int index);
const std::vector<ProgressCall>& ProgressCalls();

// A 24-bit BMP of the pattern: rows padded to 4 bytes, pixels at the offset
// after an information header of infoHeaderSize bytes (40, 124 as many
// tools write, or OS/2's 12), stored top-down when topDown is set.
Bytes PatternBmp(int32_t width, int32_t height, uint32_t infoHeaderSize = 40, bool topDown = false);

// A BMP made of the two headers and the given pixel bytes.
Bytes BmpWithHeader(int32_t width, int32_t height, uint16_t bpp, uint32_t compression,
                    const Bytes& pixelData, uint32_t infoHeaderSize = 40);

struct TgaHeader {
  unsigned char idLength = 0;
  unsigned char colourMapType = 0;
  unsigned char imageType = 2;
  uint16_t colourMapLength = 0;
  unsigned char colourMapEntryBits = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  unsigned char depth = 24;
  unsigned char descriptor = 0;
};
// Header, identification field and colour map of the given sizes (filled
// with 0xEE), pixel data, and the TGA 2.0 footer when footer is set.
Bytes TgaFile(const TgaHeader& header, const Bytes& pixelData, bool footer = true);
// The pattern's pixels as TGA stores them (blue, green, red(, alpha)),
// bottom row first unless topFirst, each row from the left unless rightFirst.
Bytes TgaPatternPixels(uint32_t width, uint32_t height, int channels, bool topFirst = false,
                       bool rightFirst = false);
// The TGA 2.0 footer: two zero offsets and the signature.
Bytes TgaFooter();

// A JPEG of the pattern encoded by libjpeg at quality 100 with 1, 3 or 4
// components (4: CMYK with the Adobe marker, as libjpeg writes it).
Bytes PatternJpeg(uint32_t width, uint32_t height, int components, bool progressive = false);

// How a CMYK JPEG carries Adobe's marker: as libjpeg writes it, left out,
// with its name damaged, or cut short before its colour transform. libjpeg
// reads no marker from the last three.
enum class AdobeMarker { kWritten, kLeftOut, kNameDamaged, kCutShort };
// The pattern as CMYK inks stored inverted (0 is full ink), with no black;
// stored as YCCK when ycck is set, which libjpeg converts the inks to.
Bytes PatternCmykJpeg(uint32_t width, uint32_t height, AdobeMarker marker, bool ycck = false);
// The CMYK files the tests hold the loader to: with the marker, without one
// libjpeg can read, and YCCK; each name fits a file name.
struct CmykJpegCase {
  const char* name;
  AdobeMarker marker;
  bool ycck;
};
extern const std::vector<CmykJpegCase> kCmykJpegCases;

// A PNG encoded by libpng from rows given top row first.
Bytes PngFile(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced,
              const std::vector<Bytes>& rows);
// An 8-bit RGB (channels 3) or RGBA (4) PNG of the pattern.
Bytes PatternPng(uint32_t width, uint32_t height, int channels, bool interlaced = false);
// Only the signature, the 8-bit header and the start of the image data:
// enough for libpng to report the size.
Bytes PngHeaderOnly(uint32_t width, uint32_t height, int colourType);

#endif
