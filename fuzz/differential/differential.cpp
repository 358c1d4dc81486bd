// differential-decode [options] PATH...: decodes every file under the paths,
// the pictures the tool makes itself and deterministic mutations of each
// with the loader (ReadImageBytes) and with independent decoders, and
// reports each picture whose results differ, classed by the kind of file and
// by the rule of kRules that explains the difference, or as unexplained.
//   --mutations N  mutations of each input (default 0)
//   --seconds S    stop starting mutations after S seconds (default: none)
//   --seed X       the mutator's seed (default 1), so a run can be repeated
//   --keep DIR     writes each unexplained input into DIR
//   --verbose      one line for every differing picture, explained or not
//   --rules        prints the rule table and ends
// Ends with status 1 when any difference is unexplained, 2 on a usage error.
#include <dirent.h>
#include <fcntl.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <stb/stb_image.h>

#include "file_bytes.h"
#include "image_loader.h"
#include "seeds.h"

namespace {

// Every rule the comparison applies. Each id is cited in docs/deviations.md
// beside the behaviour it stands for (the test differential_rules holds the
// two lists to each other).
struct Rule {
  // The id is the text Explained looks up and the report prints after the kind. The four strings
  // come out tab-separated with --rules, so none of them may hold a tab or a line break.
  const char* id;
  const char* format;
  const char* condition;
  const char* compared;
};

// Some entries name an outcome and are passed to Explained, such as short-file or jpeg-scans.
// Others, such as orientation, tga-origin or png-gamma, only describe how a comparison is set up
// and never turn up as a verdict. An id given to Explained has to be here first, or the run
// aborts.
const Rule kRules[] = {
    {"orientation", "all", "every picture",
     "the loader's rows bottom row first against the references' top row first"},
    {"unrecognised", "all", "the loader recognises no format (JPEG without JFIF, no TGA footer)",
     "nothing"},
    {"too-large", "all", "a side beyond the largest the tool decodes (4096)",
     "nothing: both refuse"},
    {"short-file", "bmp tga", "the file ends before the last row",
     "the rows the loader took whole from the file; every row after the first it did not is zero"},
    {"bmp-kinds", "bmp", "not 24 bits per pixel uncompressed, or a negative width",
     "nothing: the loader refuses"},
    {"bmp-header-size", "bmp",
     "an information header of a size other than 12, 40, 52, 56, 64, 108, 124", "nothing"},
    {"bmp-offset", "bmp", "every accepted BMP",
     "stb_image given the pixels from the offset, or from right after the headers when the offset "
     "lies inside them"},
    {"tga-kinds", "tga",
     "an image type other than 2 or 10, a colour map, or a depth other than 24 or 32",
     "nothing: the loader reads them as uncompressed pixels of their depth"},
    {"tga-colour-map-fields", "tga", "colour-map type 0 with a colour-map length and entry size",
     "stb_image given the file without the bytes those fields give, which the loader skips"},
    {"tga-origin", "tga", "the right-to-left bit (0x10) of the descriptor",
     "stb_image's rows, which ignore the bit, mirrored"},
    {"png-kinds", "png", "a stored depth other than 24 or 32 bits (palette, grey, 16-bit RGB)",
     "nothing: the loader records the description only"},
    {"png-trns", "png", "8-bit RGB with a tRNS chunk", "RGB only: the loader keeps no alpha"},
    {"png-16-bit", "png", "16-bit grey with alpha",
     "stb_image exactly (both keep the high byte); not libpng's simplified API, which takes "
     "16-bit data without gAMA as linear and encodes it anew"},
    {"png-gamma", "png", "a gAMA chunk other than 1/2.2",
     "stb_image only: the loader applies no gamma, libpng's simplified API converts to sRGB"},
    {"png-error", "png", "libpng reported the data damaged",
     "the rows the loader took whole from the file, against stb_image"},
    {"jpeg-libjpeg", "jpeg", "every JPEG",
     "libjpeg at its defaults, exactly: the same library, so any difference is the loader's"},
    {"jpeg-stb-loose", "jpeg",
     "YCbCr or greyscale, unchanged by the mutator, without a libjpeg warning",
     "stb_image, whose IDCT and upsampling are its own: the mean difference at most 3 levels"},
    {"jpeg-cmyk", "jpeg", "CMYK or YCCK",
     "libjpeg's CMYK with the inks taken as inverted, with or without Adobe's marker; not "
     "stb_image"},
    {"jpeg-scans", "jpeg", "more than 100 scans", "nothing: the loader refuses"},
    {"no-reference", "all", "the loader decodes a picture no reference decoder takes",
     "nothing; reported, not counted as unexplained"},
};

// The loader is given this limit, and the libpng and libjpeg references and the format checks test
// against it too. A side of 4096 is still compared; 4097 is expected to be refused by both.
const uint32_t kLargestSide = 4096;

// A decoded picture, top row first.
struct Picture {
  // While this is false the other fields mean nothing and pixels is empty, so callers test it
  // before they compare.
  bool ok = false;
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 0;
  // Rows follow each other without padding: width * height * channels bytes, which is what Compare
  // relies on when it indexes by y * row.
  Bytes pixels;
};

// What the comparison of one input came to.
struct Verdict {
  std::string kind;  // the kind of file, e.g. "bmp 24-bit, info header 108"
  std::string rule;  // the explaining rule; "unexplained"; empty when nothing differs
  // Only Unexplained fills this in; a matching or explained verdict leaves it empty, and the
  // report then drops the colon before it.
  std::string detail;
};

// Little-endian, as BMP and TGA store their fields: the bytes 0x00 0x10 give 4096. A field that
// runs past the end reads as 0, so the checks can parse a file cut short without testing its
// length first.
uint32_t U16(const Bytes& b, size_t at) {
  return at + 2 <= b.size() ? static_cast<uint32_t>(b[at] | b[at + 1] << 8) : 0;
}
// The 32-bit counterpart of U16. The bytes are widened before the shift, since shifting a promoted
// int by 24 could reach its sign bit.
uint32_t U32(const Bytes& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Big-endian, for PNG's chunk lengths and IHDR fields: 0x00 0x00 0x01 0x00 gives 256. Past the end
// it gives 0, like U32.
uint32_t B32(const Bytes& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | static_cast<uint32_t>(b[at + 3]);
}

// ---- The loader

struct LoaderResult {
  // Kept apart from picture.ok: a file can be recognised and still give no picture. Check compares
  // this flag with Recognise before any pixels are looked at.
  bool recognised = false;
  Picture picture;
  // Counts in the file's own row order, not top first; WholeRows turns it into picture rows.
  uint32_t rowsFromFile = 0;
  // Lets CheckPng tell a picture refused or cut short because of damaged data from one that is
  // missing for no known reason.
  bool libpngComplained = false;
};

// Runs the loader under the 4096 limit and copies its result into the top-first layout of the
// references, so that all later comparisons go row by row in one order.
LoaderResult DecodeWithLoader(const Bytes& file) {
  LoaderResult result;
  ImageLoader loader;
  loader.limits = LimitsForTextureSide(&kDefaultImageLimits, kLargestSide);
  result.recognised = loader.ReadImageBytes(file.data(), file.size(), 0);
  result.rowsFromFile = loader.rowsFromFile;
  result.libpngComplained =
      loader.codecComplaint != nullptr && strcmp(loader.codecComplaint, "libpng") == 0;
  // A recognised file can still leave no pixels, or pixels of a depth that is not compared. Both
  // return with picture.ok false, and the format's check decides whether a rule covers that.
  if (!result.recognised || loader.pixels == nullptr || !IsUploadedDepth(loader.bitsPerPixel)) {
    return result;
  }
  Picture& p = result.picture;
  p.ok = true;
  p.width = loader.width;
  p.height = loader.height;
  p.channels = loader.bitsPerPixel / 8;
  size_t row = static_cast<size_t>(p.width) * p.channels;
  p.pixels.resize(row * p.height);
  // Turns the rows over: with a height of 3, output row 0 comes from loader row 2 and row 2 from
  // loader row 0. The row > 0 test keeps a picture of zero width from copying anything.
  for (uint32_t y = 0; row > 0 && y < p.height; ++y) {
    memcpy(p.pixels.data() + y * row, loader.pixels + static_cast<size_t>(p.height - 1 - y) * row,
           row);
  }
  return result;
}

// ---- The references

Picture DecodeWithStb(const Bytes& file, int channels) {
  // The caller names the channel count and stb_image converts to it; n, the file's own count, is
  // ignored. The cast of the size to int fits for collected files, as Collect takes none above 64
  // MiB.
  Picture p;
  int w = 0, h = 0, n = 0;
  unsigned char* data =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, channels);
  if (data == nullptr) return p;
  p.ok = true;
  p.width = static_cast<uint32_t>(w);
  p.height = static_cast<uint32_t>(h);
  p.channels = channels;
  // Copied into Bytes so that stb_image's buffer can be released here and the picture owns its
  // pixels.
  p.pixels.assign(data, data + static_cast<size_t>(w) * h * channels);
  stbi_image_free(data);
  return p;
}

// libpng's simplified API; 8-bit output, without alpha composed away.
Picture DecodeWithLibpng(const Bytes& file, bool withAlpha) {
  Picture p;
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return p;
  // The header alone gives these sides, so an oversized picture is dropped before a buffer of its
  // size is allocated.
  if (image.width > kLargestSide || image.height > kLargestSide) {
    png_image_free(&image);
    return p;
  }
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The size macro works from image.format, so the format has to be set before this line. The
  // stride of 0 passed below means rows packed without padding, the layout Picture needs.
  Bytes pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return p;
  }
  p.ok = true;
  p.width = image.width;
  p.height = image.height;
  p.channels = withAlpha ? 4 : 3;
  p.pixels.swap(pixels);
  return p;
}

// What libjpeg found in the header stays filled in when a picture is refused as too large, so
// CheckJpeg can still name the kind and pick the rule.
struct JpegReference {
  bool headerRead = false;
  J_COLOR_SPACE colourSpace = JCS_UNKNOWN;
  bool adobeMarker = false;
  bool progressive = false;
  long warnings = 0;
  int scans = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  Picture picture;
};

// The manager must stay the first member: libjpeg hands back only a pointer to it, and JpegFatal
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf back;
};

// libjpeg does not expect error_exit to return, and its default ends the process. Jumping back to
// the setjmp in DecodeWithLibjpeg turns a fatal error into a reference without a picture, and the
// run goes on.
void JpegFatal(j_common_ptr common) { longjmp(reinterpret_cast<JpegError*>(common->err)->back, 1); }
void JpegQuiet(j_common_ptr) {}

// The same layout rule as JpegError: manager comes first, because CountScans gets at the counter
// through the pointer libjpeg keeps to it.
struct ScanCounter {
  jpeg_progress_mgr manager;
  int scans;
};
// Called by libjpeg as it works through the data. It keeps the highest scan number seen, which
// CheckJpeg later holds against the limit of 100 scans.
void CountScans(j_common_ptr common) {
  ScanCounter* counter = reinterpret_cast<ScanCounter*>(common->progress);
  j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(common);
  counter->scans = std::max(counter->scans, d->input_scan_number);
}

// libjpeg at its defaults, with CMYK taken as Adobe's writers store it
// (inverted: 0 is full ink), whether or not the file says so.
JpegReference DecodeWithLibjpeg(const Bytes& file) {
  JpegReference ref;
  jpeg_decompress_struct d;
  memset(&d, 0, sizeof d);
  // The error manager is installed before jpeg_create_decompress, since creating the object can
  // already report an error.
  JpegError error;
  d.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFatal;
  error.manager.output_message = JpegQuiet;
  ScanCounter counter;
  memset(&counter, 0, sizeof counter);
  counter.manager.progress_monitor = CountScans;
  // Both buffers are declared before setjmp so that a longjmp out of the decoding loop does not
  // skip their destructors; they are released by the normal return.
  Bytes rgb;
  Bytes row;
  // Reached a second time through JpegFatal. The scan and warning counts are read out first, as
  // destroying the decoder and returning ends their use.
  if (setjmp(error.back) != 0) {
    ref.scans = counter.scans;
    ref.warnings = error.manager.num_warnings;
    jpeg_destroy_decompress(&d);
    return ref;
  }
  jpeg_create_decompress(&d);
  // Set after creation, because jpeg_create_decompress clears the struct apart from its error
  // manager and client data and would wipe an earlier pointer.
  d.progress = &counter.manager;
  jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d, TRUE);
  ref.headerRead = true;
  ref.colourSpace = d.jpeg_color_space;
  ref.adobeMarker = d.saw_Adobe_marker != 0;
  ref.progressive = d.progressive_mode != 0;
  ref.width = d.image_width;
  ref.height = d.image_height;
  // Leaves before any pixel memory is taken. The width and height stay in the result, and from
  // them CheckJpeg tells this case from a file libjpeg cannot read.
  if (ref.width > kLargestSide || ref.height > kLargestSide) {
    jpeg_destroy_decompress(&d);
    return ref;
  }
  if (d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK)
    d.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&d);
  int components = d.output_components;
  row.resize(static_cast<size_t>(d.output_width) * components);
  rgb.resize(static_cast<size_t>(d.output_width) * d.output_height * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[1] = {row.data()};
    // The output position is taken before the read, because jpeg_read_scanlines advances
    // output_scanline; computed afterwards, each row would land one too low.
    unsigned char* out = &rgb[static_cast<size_t>(d.output_scanline) * d.output_width * 3];
    if (jpeg_read_scanlines(&d, rows, 1) != 1) break;
    for (uint32_t x = 0; x < d.output_width; ++x) {
      const unsigned char* in = &row[static_cast<size_t>(x) * components];
      for (int c = 0; c < 3; ++c) {
        if (components == 1) {
          out[x * 3 + c] = in[0];
        } else if (components == 3) {
          out[x * 3 + c] = in[c];
        } else if (components == 4) {
          // Ink values are inverted, so 255 means no ink and colour times black gives the light
          // left. Adding 127 rounds to the nearest level: 200 with a black of 128 gives (25600 +
          // 127) / 255 = 100, and with a black of 255 stays 200.
          out[x * 3 + c] = static_cast<unsigned char>((in[c] * in[3] + 127) / 255);
        }
      }
    }
  }
  // An error in what follows the scans (a bad marker) is fatal too: no picture.
  jpeg_finish_decompress(&d);
  // Set only after the whole file has been taken, so a fatal error at any earlier step returns a
  // picture that is not ok, even when rows had already been decoded.
  ref.picture.ok = true;
  ref.picture.width = d.output_width;
  ref.picture.height = d.output_height;
  ref.picture.channels = 3;
  ref.picture.pixels.swap(rgb);
  ref.scans = counter.scans;
  ref.warnings = error.manager.num_warnings;
  jpeg_destroy_decompress(&d);
  return ref;
}

// ---- Comparison

// Which rows of a top-first picture the loader took whole from the file: the
// first rowsFromFile in the file's order, which runs from the top or the
// bottom.
struct WholeRows {
  // Must not exceed height, or the subtraction in Whole wraps. With a height of 10 and a count of
  // 4, a file stored from the bottom gives top-first rows 6 to 9 as whole, and one stored from the
  // top gives rows 0 to 3.
  uint32_t count;
  bool fileFromTop;
  uint32_t height;
  bool Whole(uint32_t y) const { return fileFromTop ? y < count : y >= height - count; }
  // The file-order index of top-first row y.
  uint32_t FileRow(uint32_t y) const { return fileFromTop ? y : height - 1 - y; }
};

// When sizes is set nothing else was measured, so callers test it before they look at rows or the
// mean.
struct Difference {
  bool sizes = false;
  uint32_t rows = 0;  // rows that differ beyond the tolerance
  uint32_t firstRow = 0;
  double meanDifference = 0;
};

// Compares sample by sample. A row counts as differing once one sample is off by more than the
// tolerance, while the mean takes in all samples looked at, within tolerance or not. With `only`
// given, rows the file did not fill whole are left out of both; null compares the full picture.
Difference Compare(const Picture& a, const Picture& b, int tolerance, const WholeRows* only) {
  Difference d;
  // Pixels are indexed with one row size for both pictures, so unequal dimensions or channels have
  // to end the comparison here.
  if (a.width != b.width || a.height != b.height || a.channels != b.channels) {
    d.sizes = true;
    return d;
  }
  size_t row = static_cast<size_t>(a.width) * a.channels;
  uint64_t total = 0;
  uint64_t samples = 0;
  for (uint32_t y = 0; y < a.height; ++y) {
    if (only != nullptr && !only->Whole(y)) continue;
    bool differs = false;
    for (size_t i = 0; i < row; ++i) {
      int delta = std::abs(a.pixels[y * row + i] - b.pixels[y * row + i]);
      total += static_cast<uint64_t>(delta);
      ++samples;
      if (delta > tolerance) differs = true;
    }
    // The counter is tested before it is raised, so firstRow is set once, at the topmost differing
    // row.
    if (differs && d.rows++ == 0) d.firstRow = y;
  }
  // With no rows compared, as when the file filled none whole, the mean is 0 rather than a
  // division by zero.
  d.meanDifference = samples == 0 ? 0 : static_cast<double>(total) / static_cast<double>(samples);
  return d;
}

std::string Describe(const Difference& d, const char* against) {
  char text[160];
  if (d.sizes) {
    snprintf(text, sizeof text, "size differs from %s", against);
  } else {
    snprintf(text, sizeof text, "%u rows differ from %s, the first at row %u from the top", d.rows,
             against, d.firstRow);
  }
  return text;
}

// True when every row after the first one the file did not fill whole (in
// the file's order) is zero.
bool RowsPastTheEndAreZero(const Picture& p, const WholeRows& whole) {
  // The row with file index equal to count may be partly filled and is exempt. With a count of 4,
  // file rows 0 to 3 are whole, row 4 is skipped, and rows from 5 on must be zero.
  size_t row = static_cast<size_t>(p.width) * p.channels;
  for (uint32_t y = 0; y < p.height; ++y) {
    if (whole.FileRow(y) <= whole.count) continue;
    for (size_t i = 0; i < row; ++i) {
      if (p.pixels[y * row + i] != 0) return false;
    }
  }
  return true;
}

Verdict Explained(const std::string& kind, const char* rule) {
  // The table is searched on each call so that a misspelt or unlisted rule stops the run at once
  // instead of entering the report as a class of its own.
  bool known = false;
  for (const Rule& r : kRules) known = known || strcmp(r.id, rule) == 0;
  if (!known) abort();  // every explanation is a rule of the table
  return {kind, rule, ""};
}
Verdict Unexplained(const std::string& kind, const std::string& detail) {
  return {kind, "unexplained", detail};
}

// Compares a picture the loader took from a file of the rows given against
// the reference; a difference in rows the file did not fill is the
// short-file rule's.
Verdict CompareWithShortFile(const std::string& kind, const Picture& mine, const Picture& ref,
                             const WholeRows& whole, const char* against) {
  // Three steps: the whole rows must match exactly, the rows after the partial one must be zero,
  // and only then is a remaining difference put down to the short file. A short file whose missing
  // rows are zero in the reference as well counts as no difference.
  Difference d = Compare(mine, ref, 0, &whole);
  if (d.sizes || d.rows != 0) return Unexplained(kind, Describe(d, against));
  if (whole.count < whole.height) {
    if (!RowsPastTheEndAreZero(mine, whole)) {
      return Unexplained(kind, "rows past the file's end are not zero");
    }
    if (Compare(mine, ref, 0, nullptr).rows != 0) return Explained(kind, "short-file");
  }
  return {kind, "", ""};
}

Verdict CheckBmpWithHeader(const Bytes& file, const Bytes& header, const LoaderResult& mine) {
  // The 12-byte header has 16-bit sides at 18 and 20 and its depth at 24; the others have 32-bit
  // sides at 18 and 22, the depth at 28 and the compression at 30. The 16-bit sides cannot come
  // out negative, so such a file is always taken as stored from the bottom.
  uint32_t infoSize = U32(header, 14);
  bool os2 = infoSize == 12;
  int32_t width =
      os2 ? static_cast<int32_t>(U16(header, 18)) : static_cast<int32_t>(U32(header, 18));
  int32_t height =
      os2 ? static_cast<int32_t>(U16(header, 20)) : static_cast<int32_t>(U32(header, 22));
  uint32_t bpp = os2 ? U16(header, 24) : U16(header, 28);
  uint32_t compression = os2 ? 0 : U32(header, 30);
  uint32_t offset = U32(header, 10);
  // The file header is 14 bytes, so a 40-byte information header ends at 54 and a 108-byte one at
  // 122.
  uint32_t headersEnd = 14 + infoSize;
  static const uint32_t kKnownSizes[] = {12, 40, 52, 56, 64, 108, 124};
  bool knownSize =
      std::find(std::begin(kKnownSizes), std::end(kKnownSizes), infoSize) != std::end(kKnownSizes);
  // The kind becomes part of the class key in the report. Unlisted sizes share one wording, since
  // a mutated size field would otherwise open a new class for each value it takes.
  std::string kind = std::string(bpp == 24 ? "bmp 24-bit" : "bmp not 24-bit") + ", info header " +
                     (knownSize ? std::to_string(infoSize) : "of another size");
  if (bpp == 24 && compression == 0 && offset < headersEnd) kind += ", offset inside the headers";
  // Kinds the loader refuses are settled before sizes are looked at, and from here on the width is
  // known not to be negative. A picture decoded in spite of the rule is itself a finding.
  if (bpp != 24 || compression != 0 || width < 0) {
    return mine.picture.ok ? Unexplained(kind, "decoded a kind it refuses")
                           : Explained(kind, "bmp-kinds");
  }
  // The height is widened before it is negated, since the magnitude of the lowest 32-bit value,
  // 2147483648, does not fit in an int32_t.
  uint64_t rows = height < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(height))
                             : static_cast<uint64_t>(height);
  if (static_cast<uint32_t>(width) > kLargestSide || rows > kLargestSide) {
    return mine.picture.ok ? Unexplained(kind, "decoded beyond the largest side")
                           : Explained(kind, "too-large");
  }
  if (!knownSize) return Explained(kind, "bmp-header-size");
  // A picture without pixels has nothing to compare, whether or not the loader returned one.
  if (width == 0 || rows == 0) return {kind, "", ""};
  if (!mine.picture.ok) return Unexplained(kind, "no picture");

  // The same picture as a plain file for stb_image: the file header, the
  // information header's first 40 bytes (12 for OS/2's) and the pixels from
  // where they start.
  uint32_t keptInfo = os2 ? 12 : 40;
  // Built from the file itself, padded with zeros when it ends inside the headers, then given the
  // kept header size and a matching pixel offset of 54 or 26. Width, height and depth stay as the
  // file has them.
  Bytes plain(file.begin(), file.begin() + std::min<size_t>(file.size(), 14 + keptInfo));
  plain.resize(14 + keptInfo, 0);
  plain[14] = static_cast<unsigned char>(keptInfo);
  plain[15] = plain[16] = plain[17] = 0;
  plain[10] = static_cast<unsigned char>(14 + keptInfo);
  plain[11] = plain[12] = plain[13] = 0;
  // An offset inside the headers is replaced by their end. With a 108-byte header, an offset of
  // 122 or of 30 gives a start of 122, while 130 is taken as it stands. A start past the end of
  // the file adds no pixels.
  uint64_t start = offset > headersEnd ? offset : headersEnd;
  if (start < file.size()) plain.insert(plain.end(), file.begin() + start, file.end());
  Picture ref = DecodeWithStb(plain, 3);
  if (!ref.ok) return Explained(kind, "no-reference");
  // A negative height marks a BMP stored from the top, which decides which picture rows count as
  // the first ones of the file.
  WholeRows whole = {mine.rowsFromFile, height < 0, mine.picture.height};
  return CompareWithShortFile(kind, mine.picture, ref, whole, "stb_image");
}

Verdict CheckBmp(const Bytes& file, const LoaderResult& mine) {
  // The loader reads its 54 header bytes into zeroed records, so a shorter
  // file has zero fields.
  Bytes header(file.begin(), file.begin() + std::min<size_t>(file.size(), 54));
  // Padding to 54 lets CheckBmpWithHeader read its fields as the loader sees them, while the
  // unpadded file is still passed on for the pixels.
  header.resize(54, 0);
  return CheckBmpWithHeader(file, header, mine);
}

Verdict CheckTga(const Bytes& file, const LoaderResult& mine) {
  // The fixed TGA header is 18 bytes; each field is read with its own bounds test and counts as 0
  // when the file ends before it.
  unsigned char type = file.size() > 2 ? file[2] : 0;
  unsigned char colourMap = file.size() > 1 ? file[1] : 0;
  uint32_t width = U16(file, 12);
  uint32_t height = U16(file, 14);
  unsigned char bpp = file.size() > 16 ? file[16] : 0;
  unsigned char descriptor = file.size() > 17 ? file[17] : 0;
  bool accepted = (type == 2 || type == 10) && colourMap == 0 && (bpp == 24 || bpp == 32);
  std::string kind = accepted
                         ? "tga type " + std::to_string(type) + ", " + std::to_string(bpp) + "-bit"
                         : std::string("tga of another kind");
  // Returned whatever the loader made of the file, as its reading of these kinds has no
  // counterpart in stb_image.
  if (!accepted) return Explained(kind, "tga-kinds");
  if (width > kLargestSide || height > kLargestSide) {
    return mine.picture.ok ? Unexplained(kind, "decoded beyond the largest side")
                           : Explained(kind, "too-large");
  }
  if (width == 0 || height == 0) return {kind, "", ""};
  if (!mine.picture.ok) return Unexplained(kind, "no picture");
  // The loader skips as many colour-map bytes as the colour-map fields give,
  // whatever the colour-map type says; stb_image, for which type 0 means no
  // map, is given the file without them.
  Bytes plain = file;
  // The header's first byte gives the length of the identification field that follows the 18
  // bytes, and the colour map starts after it.
  size_t idEnd = 18 + static_cast<size_t>(file.size() > 0 ? file[0] : 0);
  // Entry sizes in bits are rounded up to whole bytes: 256 entries of 24 bits give 768 bytes, and
  // 15-bit entries count 2 bytes each.
  size_t mapBytes = static_cast<size_t>(U16(file, 5)) * (((file.size() > 7 ? file[7] : 0) + 7) / 8);
  if (mapBytes > 0 && idEnd < plain.size()) {
    plain.erase(
        plain.begin() + static_cast<std::ptrdiff_t>(idEnd),
        plain.begin() + static_cast<std::ptrdiff_t>(std::min(idEnd + mapBytes, plain.size())));
  }
  // The length and entry size are cleared along with the bytes they describe, so the header handed
  // to stb_image agrees with what is left of the file.
  if (plain.size() > 7) plain[5] = plain[6] = plain[7] = 0;
  if (mapBytes > 0) kind += ", colour-map fields with type 0";
  Picture ref = DecodeWithStb(plain, bpp / 8);
  if (!ref.ok) return Explained(kind, "no-reference");
  bool mirrored = (descriptor & 0x10) != 0;
  if (mirrored) {
    kind += ", right to left";
    size_t row = static_cast<size_t>(ref.width) * ref.channels;
    for (uint32_t y = 0; y < ref.height; ++y) {
      // Swaps whole pixels from the outside in, so the channel order inside a pixel is kept. In a
      // row of 5 pixels, 0 trades with 4 and 1 with 3, and the middle one stays.
      for (uint32_t l = 0, r = ref.width - 1; l < r; ++l, --r) {
        std::swap_ranges(&ref.pixels[y * row + l * ref.channels],
                         &ref.pixels[y * row + (l + 1) * ref.channels],
                         &ref.pixels[y * row + r * ref.channels]);
      }
    }
  }
  // Bit 0x20 of the descriptor means the rows are stored from the top; without it the file starts
  // with the bottom row.
  WholeRows whole = {mine.rowsFromFile, (descriptor & 0x20) != 0, mine.picture.height};
  Verdict verdict = CompareWithShortFile(kind, mine.picture, ref, whole, "stb_image");
  // The reference was decoded from an altered copy, so agreement here still means stb_image was
  // not given the file as it is, and it is reported under the rule. A real mismatch or a short
  // file keeps its own verdict.
  if (mapBytes > 0 && verdict.rule.empty()) return Explained(kind, "tga-colour-map-fields");
  return verdict;
}

// The value of the gAMA chunk before the picture data, or 0 without one.
uint32_t PngGamma(const Bytes& file, bool* hasTrns) {
  *hasTrns = false;
  uint32_t gamma = 0;
  // Starts after the 8-byte signature. A chunk takes 12 bytes beside its data: length, type and
  // CRC. IHDR at 8 with 13 data bytes therefore puts the next chunk at 33.
  for (size_t at = 8; at + 8 <= file.size();) {
    uint32_t length = B32(file, at);
    std::string type(file.begin() + at + 4, file.begin() + at + 8);
    if (type == "IDAT" || type == "IEND") break;
    if (type == "gAMA" && length == 4) gamma = B32(file, at + 8);
    if (type == "tRNS") *hasTrns = true;
    // A length greater than the file cannot be real, so the walk ends with what it has found so
    // far.
    if (length > file.size()) break;
    at += 12 + static_cast<size_t>(length);
  }
  return gamma;
}

Verdict CheckPng(const Bytes& file, const LoaderResult& mine) {
  // IHDR is the first chunk, so its fields have fixed places: width at 16, height at 20, depth at
  // 24 and colour type at 25.
  uint32_t width = B32(file, 16);
  uint32_t height = B32(file, 20);
  int depth = file.size() > 24 ? file[24] : 0;
  int colourType = file.size() > 25 ? file[25] : 0;
  bool hasTrns = false;
  uint32_t gamma = PngGamma(file, &hasTrns);
  bool valid = (colourType == 0 || colourType == 2 || colourType == 3 || colourType == 4 ||
                colourType == 6) &&
               (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16);
  std::string kind = valid ? "png colour type " + std::to_string(colourType) + ", " +
                                 std::to_string(depth) + "-bit"
                           : std::string("png of no valid kind");
  // Picks out the kinds with 24 or 32 stored bits per pixel. Grey with alpha at 16 bits is two
  // samples of 16, hence 32, and is compared as four channels; what stays at 0 is not compared.
  int channels = 0;
  if (colourType == 2 && depth == 8) channels = 3;
  if ((colourType == 6 && depth == 8) || (colourType == 4 && depth == 16)) channels = 4;
  if (channels == 0) return Explained(kind, "png-kinds");
  if (width > kLargestSide || height > kLargestSide) {
    return mine.picture.ok ? Unexplained(kind, "decoded beyond the largest side")
                           : Explained(kind, "too-large");
  }
  if (!mine.picture.ok) {
    // A missing picture is acceptable only when libpng was the one to complain; otherwise nothing
    // accounts for it.
    return mine.libpngComplained ? Explained(kind, "png-error") : Unexplained(kind, "no picture");
  }
  Picture stb = DecodeWithStb(file, channels);
  // PNG rows are taken in order from the top, so the first rowsFromFile rows of the picture are
  // the whole ones.
  WholeRows whole = {mine.rowsFromFile, true, mine.picture.height};
  if (mine.libpngComplained) {
    kind += ", damaged";
    if (!stb.ok) return Explained(kind, "png-error");
    // Damage excuses only the rows that were not taken whole. A whole row that differs from
    // stb_image is still unexplained, and differences elsewhere fall under png-error.
    Difference d = Compare(mine.picture, stb, 0, &whole);
    if (d.sizes || d.rows != 0) return Unexplained(kind, Describe(d, "stb_image"));
    return Compare(mine.picture, stb, 0, nullptr).rows != 0 ? Explained(kind, "png-error")
                                                            : Verdict{kind, "", ""};
  }
  bool sixteen = depth == 16;
  // gAMA holds the value times 100000, so 1/2.2 is stored as about 45455 and falls inside the
  // window. A file with 100000 lies outside it and is held to stb_image alone, as is one with
  // 16-bit samples.
  bool gammaConverted = gamma != 0 && (gamma < 45000 || gamma > 46000);
  if (hasTrns && channels == 3) kind += ", tRNS";
  if (gammaConverted) kind += ", gAMA " + std::to_string(gamma);
  // Alpha is asked for when there is a tRNS chunk although the loader gives three channels,
  // because without it libpng would compose the transparent pixels and change their colours. The
  // extra channel is dropped just below.
  Picture png =
      gammaConverted || sixteen ? Picture() : DecodeWithLibpng(file, channels == 4 || hasTrns);
  if (png.ok && png.channels == 4 && channels == 3) {
    // The loader keeps no alpha of tRNS: RGB only.
    Bytes rgb;
    for (size_t i = 0; i < png.pixels.size(); i += 4)
      rgb.insert(rgb.end(), png.pixels.data() + i, png.pixels.data() + i + 3);
    png.pixels.swap(rgb);
    png.channels = 3;
  }
  // One reference is enough to go on. Where both gave a picture, both must match exactly.
  if (!stb.ok && !png.ok) return Explained(kind, "no-reference");
  if (stb.ok) {
    Difference d = Compare(mine.picture, stb, 0, nullptr);
    if (d.sizes || d.rows != 0) return Unexplained(kind, Describe(d, "stb_image"));
  }
  if (png.ok) {
    Difference d = Compare(mine.picture, png, 0, nullptr);
    if (d.sizes || d.rows != 0) return Unexplained(kind, Describe(d, "libpng"));
  }
  return {kind, "", ""};
}

Verdict CheckJpeg(const Bytes& file, const LoaderResult& mine, bool mutated) {
  JpegReference ref = DecodeWithLibjpeg(file);
  std::string kind = "jpeg";
  switch (ref.colourSpace) {
    case JCS_GRAYSCALE: kind += " grey"; break;
    case JCS_YCbCr: kind += " YCbCr"; break;
    case JCS_RGB: kind += " RGB"; break;
    case JCS_CMYK:
      kind += ref.adobeMarker ? " CMYK, Adobe marker" : " CMYK, no Adobe marker";
      break;
    case JCS_YCCK: kind += " YCCK"; break;
    default: kind += ref.headerRead ? " other" : " unreadable"; break;
  }
  if (ref.progressive) kind += ", progressive";
  // Has to come before the test for a missing reference picture: the reference stops at the header
  // here, and the loader's own refusal would otherwise pass as plain agreement instead of under
  // the rule.
  if (ref.width > kLargestSide || ref.height > kLargestSide) {
    return mine.picture.ok ? Unexplained(kind, "decoded beyond the largest side")
                           : Explained(kind, "too-large");
  }
  if (!ref.picture.ok) {
    // When neither side gives a picture they agree, whatever the cause.
    if (!mine.picture.ok) return {kind, "", ""};
    return Unexplained(kind, "libjpeg gives no picture");
  }
  if (!mine.picture.ok) {
    // The loader's refusal is explained only if libjpeg itself went through more than 100 scans;
    // at exactly 100 a missing picture is still unexplained.
    if (ref.scans > 100) return Explained(kind, "jpeg-scans");
    if (ref.picture.width == 0 || ref.picture.height == 0) return {kind, "", ""};
    return Unexplained(kind, "no picture");
  }
  Difference d = Compare(mine.picture, ref.picture, 0, nullptr);
  if (d.sizes || d.rows != 0) return Unexplained(kind, Describe(d, "libjpeg"));
  bool cmyk = ref.colourSpace == JCS_CMYK || ref.colourSpace == JCS_YCCK;
  // A damaged stream each library decodes in its own way, so only the
  // unchanged inputs are held to stb_image.
  if (!cmyk && ref.warnings == 0 && !mutated) {
    Picture stb = DecodeWithStb(file, 3);
    if (stb.ok) {
      // Samples never differ by more than 255, so no row can count as differing at this tolerance
      // and only the sizes and the mean decide.
      Difference loose = Compare(mine.picture, stb, 255, nullptr);
      if (loose.sizes || loose.meanDifference > 3.0) {
        char text[96];
        snprintf(text, sizeof text, "mean difference %.2f from stb_image", loose.meanDifference);
        return Unexplained(kind, loose.sizes ? "size differs from stb_image" : text);
      }
    }
  }
  return {kind, "", ""};
}

enum class Format { kNone, kBmp, kJpeg, kPng, kTga };

// The loader's own order of tests, on the bytes the file has.
Format Recognise(const Bytes& f) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static const char kTga[18] = "TRUEVISION-XFILE.";
  // The order matters when a file fits more than one test: "BM" at the start wins over "JFIF" at
  // byte 6, and the TGA footer at the very end is tried last.
  if (f.size() >= 2 && f[0] == 'B' && f[1] == 'M') return Format::kBmp;
  if (f.size() >= 10 && memcmp(&f[6], "JFIF", 4) == 0) return Format::kJpeg;
  if (f.size() >= 8 && memcmp(&f[0], kPng, 8) == 0) return Format::kPng;
  if (f.size() >= 18 && memcmp(&f[f.size() - 18], kTga, 18) == 0) return Format::kTga;
  return Format::kNone;
}

Verdict Check(const Bytes& file, bool mutated) {
  // The loader's recognition is held against Recognise first. Only when both accept the file does
  // it go to the check for its format, so those checks may assume the signature is there.
  LoaderResult mine = DecodeWithLoader(file);
  Format format = Recognise(file);
  if (format == Format::kNone) {
    // A file neither of them recognises gets an empty rule: it is counted as checked but opens no
    // class.
    return mine.recognised ? Unexplained("unknown", "recognised by the loader alone")
                           : Verdict{"unrecognised", "", ""};
  }
  if (!mine.recognised) return Unexplained("unknown", "not recognised by the loader");
  switch (format) {
    case Format::kBmp: return CheckBmp(file, mine);
    case Format::kJpeg: return CheckJpeg(file, mine, mutated);
    case Format::kPng: return CheckPng(file, mine);
    default: return CheckTga(file, mine);
  }
}

// ---- The mutator: splitmix64, so that a seed and an index give one mutation.

struct Random {
  uint64_t state;
  uint64_t Next() {
    // The state moves on by a fixed step with each call, so a mutation depends on the number and
    // order of draws. Adding, removing or moving a draw changes what a given seed produces from
    // there on, and a name in an earlier report no longer leads to the same bytes.
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A range of 0 gives 0 without drawing, which spares callers such as the cut of a one-byte file
  // a division by zero.
  uint32_t Below(uint64_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }
};

void Put32(Bytes* b, size_t at, uint32_t v) {
  // Little-endian, and it stops at the end of the buffer, so a field that is only partly there is
  // changed as far as it goes.
  for (size_t i = 0; i < 4 && at + i < b->size(); ++i)
    (*b)[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A header field of the file's format set to a value its readers treat
// specially.
void TweakHeader(Bytes* b, Random* random) {
  // Recognised afresh each time, since an earlier step of the same mutation may have broken the
  // signature. A file of no known format is left unchanged.
  Format format = Recognise(*b);
  if (format == Format::kBmp && b->size() >= 30) {
    uint32_t infoSize = U32(*b, 14);
    switch (random->Below(4)) {
      case 0: {
        // Covers no offset, the header ends for 12 and 40 bytes (26 and 54), the end of this
        // file's headers, a small gap after it and an arbitrary value. The random entries are
        // drawn even when another one is picked.
        const uint32_t offsets[] = {0,
                                    26,
                                    54,
                                    14 + infoSize,
                                    14 + infoSize + random->Below(64),
                                    static_cast<uint32_t>(random->Next())};
        Put32(b, 10, offsets[random->Below(6)]);
        break;
      }
      case 1: {
        const uint32_t sizes[] = {12, 40, 52, 56, 64, 108, 124};
        Put32(b, 14, sizes[random->Below(7)]);
        break;
      }
      // Negating the height turns a BMP stored from the bottom into one stored from the top, and
      // the other way round.
      case 2: Put32(b, 22, static_cast<uint32_t>(-static_cast<int32_t>(U32(*b, 22)))); break;
      // Moves the width by -1, 0 or 1, which changes the row length while the pixel data stays as
      // it was.
      default: Put32(b, 18, U32(*b, 18) + random->Below(3) - 1); break;
    }
  } else if (format == Format::kTga) {
    switch (random->Below(3)) {
      // Flips one of the two origin bits, right to left (0x10) or from the top (0x20), which
      // CheckTga reads back from the descriptor.
      case 0: (*b)[17] ^= random->Below(2) ? 0x10 : 0x20; break;
      case 1: (*b)[2] = random->Below(2) ? 2 : 10; break;
      default: (*b)[0] = static_cast<unsigned char>(random->Below(8)); break;
    }
  } else if (format == Format::kJpeg) {
    // Drops one marker segment after the first (APP0), or changes a table byte.
    std::vector<size_t> segments;
    for (size_t at = 2; at + 4 <= b->size() && (*b)[at] == 0xff && (*b)[at + 1] != 0xda;) {
      segments.push_back(at);
      // A segment's length counts its own two bytes but not the two of the marker: an APP0 at 2
      // with length 16 puts the next marker at 20. The walk ends at the start of scan, after which
      // entropy-coded data follows.
      at += 2 + (static_cast<size_t>((*b)[at + 2]) << 8 | (*b)[at + 3]);
    }
    if (segments.size() > 1 && random->Below(2)) {
      // The first segment is never chosen, because it normally carries the "JFIF" that Recognise
      // looks for at byte 6.
      size_t at = segments[1 + random->Below(segments.size() - 1)];
      // Limited to the file's size, as the last segment's length may claim more than there is.
      size_t end =
          std::min(b->size(), at + 2 + (static_cast<size_t>((*b)[at + 2]) << 8 | (*b)[at + 3]));
      b->erase(b->begin() + at, b->begin() + end);
    } else if (b->size() > 20) {
      (*b)[20 + random->Below(std::min<size_t>(b->size() - 20, 600))] ^=
          static_cast<unsigned char>(1 + random->Below(255));
    }
  } else if (format == Format::kPng && b->size() > 33) {
    (*b)[16 + random->Below(13)] ^= static_cast<unsigned char>(1 << random->Below(8));
  }
}

Bytes Mutate(const Bytes& seed, uint64_t runSeed, uint64_t seedIndex, uint64_t mutation) {
  // The run's seed, the input's place in the list and the mutation number together fix the result,
  // so a mutation can be made again from its report line. That takes the same list of inputs: a
  // file added before this one moves its index.
  Random random = {runSeed * 0x100000001b3ull ^ seedIndex * 0x9e3779b97f4a7c15ull ^ mutation};
  Bytes b = seed;
  // Between one and three changes are stacked, each made to the result of the one before.
  int steps = 1 + static_cast<int>(random.Below(3));
  for (int s = 0; s < steps && !b.empty(); ++s) {
    // Half the changes fall in the first 64 bytes, where the headers are.
    size_t at =
        random.Below(2) ? random.Below(std::min<size_t>(b.size(), 64)) : random.Below(b.size());
    // The default covers 3 and 4, so about two changes in five go to the format's header fields.
    switch (random.Below(5)) {
      case 0: b[at] ^= static_cast<unsigned char>(1 << random.Below(8)); break;
      case 1: {
        const unsigned char values[] = {0, 0xff, 0x7f, 0x80,
                                        static_cast<unsigned char>(random.Next())};
        b[at] = values[random.Below(5)];
        break;
      }
      case 2: {
        // Cut short, keeping a TGA's footer, which the loader recognises it by.
        bool tga = Recognise(b) == Format::kTga;
        size_t keep = 1 + random.Below(b.size() - 1);
        if (tga && b.size() > 44) {
          // Keeps the 18 header bytes and the last 26 of the footer, and takes at least one byte
          // from between. With 100 bytes, keep lies between 18 and 73 and the bytes from there up
          // to 74 go.
          keep = 18 + random.Below(b.size() - 44);
          b.erase(b.begin() + keep, b.end() - 26);
        } else {
          b.resize(keep);
        }
        break;
      }
      default: TweakHeader(&b, &random); break;
    }
  }
  return b;
}

// ---- The run

struct Input {
  std::string name;
  Bytes bytes;
};

void Collect(const std::string& path, std::vector<Input>* inputs) {
  struct stat info;
  // A path that cannot be read this way adds no input and does not end the run.
  if (stat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
      // Skipping names with a leading dot leaves out hidden files and also "." and "..", through
      // which the recursion would never end.
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(dir);
    // readdir gives no fixed order. Sorting makes the input indexes, and with them the mutations
    // of a seed, the same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) Collect(path + "/" + n, inputs);
  } else if (S_ISREG(info.st_mode) && info.st_size <= 64 * 1024 * 1024) {
    inputs->push_back({path, ReadFileBytes(path)});
  }
}

struct ClassRecord {
  uint64_t count = 0;
  std::string smallestName;
  // Starts at the largest value so that the first input of a class is taken as its smallest.
  size_t smallestSize = SIZE_MAX;
};

std::string Slug(const std::string& text) {
  std::string out;
  // Each character other than a letter or digit becomes a dash, so a kind or name can hold no path
  // separator: "bmp 24-bit, info header 108" gives "bmp-24-bit--info-header-108".
  for (char c : text) out += (isalnum(static_cast<unsigned char>(c)) ? c : '-');
  return out;
}

int Usage(FILE* out) {
  fprintf(out,
          "usage: differential-decode [--mutations N] [--seconds S] [--seed X] [--keep DIR] "
          "[--verbose] PATH...\n       differential-decode --rules\n");
  // Returns the status of a usage error so that main can hand it straight on.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t mutations = 0;
  double seconds = -1;
  uint64_t runSeed = 1;
  std::string keep;
  bool verbose = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that is given last without its value matches none of the branches that need one
    // and ends up at the usage message.
    bool hasValue = i + 1 < argc;
    if (a == "--rules") {
      for (const Rule& r : kRules)
        printf("%s\t%s\t%s\t%s\n", r.id, r.format, r.condition, r.compared);
      return 0;
    } else if (a == "--mutations" && hasValue) {
      mutations = strtoull(argv[++i], nullptr, 10);
    } else if (a == "--seconds" && hasValue) {
      seconds = atof(argv[++i]);
    } else if (a == "--seed" && hasValue) {
      runSeed = strtoull(argv[++i], nullptr, 10);
    } else if (a == "--keep" && hasValue) {
      keep = argv[++i];
    } else if (a == "--verbose") {
      verbose = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage(stderr);
    } else {
      paths.push_back(a);
    }
  }
  std::vector<Input> inputs;
  for (const std::string& p : paths) Collect(p, &inputs);
  // Added after the collected files, so those keep their indexes. The colon in the name is one of
  // the places where the name of a kept file is cut.
  for (Seed& s : GeneratedSeeds()) inputs.push_back({"generated:" + s.name, std::move(s.bytes)});
  // The result is not looked at, so a directory left from an earlier run is simply used again.
  if (!keep.empty()) mkdir(keep.c_str(), 0777);

  // The loader and the libraries log to standard output and to stderr; the
  // report goes to the standard output the tool was given. Standard error
  // itself stays, so that a sanitizer's report, written straight to it,
  // is seen.
  FILE* report = fdopen(dup(1), "w");
  int quiet = open("/dev/null", O_WRONLY);
  fflush(stdout);
  dup2(quiet, 1);
  close(quiet);
  // Only the stream is replaced; descriptor 2 still leads to the real standard error.
  stderr = fopen("/dev/null", "w");

  std::map<std::string, ClassRecord> classes;
  uint64_t checked = 0;
  uint64_t unexplained = 0;
  auto started = std::chrono::steady_clock::now();
  auto examine = [&](const std::string& name, const Bytes& bytes, bool isMutation) {
    Verdict v = Check(bytes, isMutation);
    ++checked;
    if (v.rule.empty()) return;
    // Verdicts are grouped by kind and rule together, so one rule has a separate count for each
    // kind of file it explains.
    std::string key = v.kind + ": " + v.rule;
    ClassRecord& c = classes[key];
    ++c.count;
    // Strictly smaller, so among inputs of equal size the first one examined is named in the
    // summary.
    if (bytes.size() < c.smallestSize) {
      c.smallestSize = bytes.size();
      c.smallestName = name;
    }
    bool bad = v.rule == "unexplained";
    if (bad) ++unexplained;
    if (bad || verbose)
      fprintf(report, "%s: %s%s%s\n", name.c_str(), key.c_str(), v.detail.empty() ? "" : ": ",
              v.detail.c_str());
    if (bad && !keep.empty()) {
      // Keeps what follows the last slash or colon: "generated:x" gives "x". Without either,
      // find_last_of gives npos, which plus one is 0, and the whole name stays.
      std::string base = name.substr(name.find_last_of("/:") + 1);
      WriteFileBytes(keep + "/" + Slug(v.kind) + "--" + Slug(base), bytes);
    }
  };
  // The unchanged inputs are all examined before any mutation and are not subject to the time
  // limit, though the time they take counts towards it.
  for (const Input& in : inputs) examine(in.name, in.bytes, false);
  uint64_t mutated = 0;
  for (uint64_t m = 0; m < mutations; ++m) {
    std::chrono::duration<double> ran = std::chrono::steady_clock::now() - started;
    // Tested only between rounds, so a round that has begun still mutates each input once and the
    // run can go past the limit. A limit of 0 makes no mutations; the default of -1 sets none.
    if (seconds >= 0 && ran.count() >= seconds) break;
    for (size_t i = 0; i < inputs.size(); ++i) {
      char suffix[64];
      snprintf(suffix, sizeof suffix, " (seed %llu, mutation %llu)",
               static_cast<unsigned long long>(runSeed), static_cast<unsigned long long>(m));
      examine(inputs[i].name + suffix, Mutate(inputs[i].bytes, runSeed, i, m), true);
      ++mutated;
    }
  }
  std::chrono::duration<double> ran = std::chrono::steady_clock::now() - started;
  fprintf(report, "checked %llu pictures (%zu inputs, %llu mutations) in %.1f s\n",
          static_cast<unsigned long long>(checked), inputs.size(),
          static_cast<unsigned long long>(mutated), ran.count());
  // The map is ordered by key, so the classes of one kind of file stand next to each other.
  for (const auto& [key, c] : classes) {
    fprintf(report, "%8llu  %s  (smallest: %s, %zu bytes)\n",
            static_cast<unsigned long long>(c.count), key.c_str(), c.smallestName.c_str(),
            c.smallestSize);
  }
  fprintf(report, "%llu unexplained\n", static_cast<unsigned long long>(unexplained));
  fclose(report);
  // Explained differences, those under no-reference included, do not affect the status; a single
  // unexplained one does.
  return unexplained == 0 ? 0 : 1;
}
