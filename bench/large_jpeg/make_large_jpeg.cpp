// make-large-jpeg OUT.jpg: a baseline JPEG whose header claims 16384 x 16384
// but which carries only a few hundred bytes of scan data, as a file cut
// short in transfer does. libjpeg decodes the data there is, warns that it
// ended early and fills in the rest, so every one of the 805 MB of the
// picture is still decoded and written: the file measures what a decode
// costs beyond libjpeg's own work.
#include <cstdint>
#include <cstdio>

#include "file_bytes.h"
#include "jpeg_writer.h"

namespace {

constexpr uint32_t kSide = 16384;
// The rows actually encoded; the header is then made to claim kSide rows.
constexpr uint32_t kEncodedRows = 16;
constexpr size_t kScanBytesKept = 400;

uint32_t BigEndian16(const Bytes& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) << 8 | bytes[at + 1];
}

// Walks the marker segments after SOI; the offset of the first marker
// `code`, or bytes.size() when there is none before the scan.
size_t FindSegment(const Bytes& bytes, unsigned char code) {
  size_t at = 2;
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    if (bytes[at + 1] == code) return at;
    if (bytes[at + 1] == 0xDA) break;
    at += 2 + BigEndian16(bytes, at + 2);
  }
  return bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-large-jpeg OUT.jpg\n");
    return 2;
  }
  JpegLayout layout;
  layout.width = kSide;
  layout.height = kEncodedRows;
  Bytes encoded = EncodeJpeg(layout, [](uint32_t y, JSAMPLE* row) {
    for (uint32_t x = 0; x < kSide; ++x, row += 3) {
      row[0] = static_cast<JSAMPLE>(x / 64);
      row[1] = static_cast<JSAMPLE>(y * 16);
      row[2] = static_cast<JSAMPLE>(255 - x / 64);
    }
  });
  size_t frame = FindSegment(encoded, 0xC0);
  size_t scan = FindSegment(encoded, 0xDA);
  if (frame == encoded.size() || scan == encoded.size()) {
    std::fprintf(stderr, "make-large-jpeg: libjpeg wrote no baseline frame and scan\n");
    return 1;
  }
  encoded[frame + 5] = static_cast<unsigned char>(kSide >> 8);
  encoded[frame + 6] = static_cast<unsigned char>(kSide & 0xFF);
  size_t dataStart = scan + 2 + BigEndian16(encoded, scan + 2);
  encoded.resize(dataStart + kScanBytesKept);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  bool written = std::fwrite(encoded.data(), 1, encoded.size(), out) == encoded.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
