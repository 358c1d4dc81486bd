// JPEG files as the tests write them, through libjpeg.
#ifndef POMREL_TESTS_SUPPORT_JPEG_WRITER_H
#define POMREL_TESTS_SUPPORT_JPEG_WRITER_H

#include <stdint.h>
#include <stdio.h>

#include <functional>

#include <jpeglib.h>

#include "file_bytes.h"

struct JpegLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int components = 3;                          // 1 greyscale, 3 RGB, 4 CMYK (as libjpeg writes it)
  int quality = 0;                             // 0: libjpeg's default
  bool fullChroma = false;                     // every component sampled at full size
  bool progressive = false;                    // libjpeg's simple progression
  const jpeg_scan_info* scanScript = nullptr;  // the scans, instead of libjpeg's
  int scriptScans = 0;
  bool ycck = false;        // 4 components stored as YCCK, which libjpeg converts them to
  bool adobeMarker = true;  // 4 components: Adobe's marker, which libjpeg writes by default
};

// The rows, top first, each filled by fill(y, row) with width x components
// bytes. The file carries the JFIF marker whatever its components, since the
// loader takes JFIF files only.
Bytes EncodeJpeg(const JpegLayout& layout, const std::function<void(uint32_t, JSAMPLE*)>& fill);

#endif
