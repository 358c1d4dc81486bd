/*
 * Builds BMP files in memory. Rgb24Bmp turns top-down RGB pixels into bottom-up BGR rows and hands
 * them to BmpFile, which puts the headers in front. Header numbers go out through PutU16, low byte
 * first.
 */
#include "bmp_writer.h"

void PutU16(Bytes* out, uint32_t value) {
  out->push_back((unsigned char)(value & 0xff));
  out->push_back((unsigned char)((value >> 8) & 0xff));
}

void PutU32(Bytes* out, uint32_t value) {
  PutU16(out, value & 0xffff);
  PutU16(out, value >> 16);
}

Bytes BmpFile(const BmpFields& fields, const Bytes& pixelData) {
  // The file header takes 14 bytes, so with infoHeaderSize 40 the pixels start at 54.
  uint32_t offset = 14 + fields.infoHeaderSize;
  Bytes out = {'B', 'M'};
  PutU32(&out, (uint32_t)(offset + pixelData.size()));
  PutU32(&out, 0);
  PutU32(&out, offset);
  PutU32(&out, fields.infoHeaderSize);
  if (fields.infoHeaderSize == 12) {
    PutU16(&out, (uint32_t)fields.width);
    PutU16(&out, (uint32_t)fields.height);
    PutU16(&out, 1);
    PutU16(&out, fields.bitsPerPixel);
  } else {
    PutU32(&out, (uint32_t)fields.width);
    PutU32(&out, (uint32_t)fields.height);
    PutU16(&out, 1);
    PutU16(&out, fields.bitsPerPixel);
    PutU32(&out, fields.compression);
    PutU32(&out, (uint32_t)pixelData.size());
    PutU32(&out, 2835);  // 72 pixels per inch
    PutU32(&out, 2835);
    PutU32(&out, 0);
    PutU32(&out, 0);
    // Zeroes what follows the first 40 header bytes: size 108 gives offset 122, so 68 zeros are
    // added.
    out.resize(offset, 0);
  }
  out.insert(out.end(), pixelData.begin(), pixelData.end());
  return out;
}

Bytes Rgb24Bmp(int32_t width, int32_t height, const Bytes& rgbTopRowFirst) {
  Bytes data;
  // Every finished row leaves data a multiple of 4 long, so its total size gives the padding:
  // width 3 makes 9 bytes, then 3 zeros.
  for (int32_t y = height - 1; y >= 0; --y) {
    const unsigned char* row = rgbTopRowFirst.data() + (size_t)y * width * 3;
    for (int32_t x = 0; x < width; ++x) {
      data.push_back(row[3 * x + 2]);
      data.push_back(row[3 * x + 1]);
      data.push_back(row[3 * x]);
    }
    while (data.size() % 4 != 0) data.push_back(0);
  }
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  return BmpFile(fields, data);
}
