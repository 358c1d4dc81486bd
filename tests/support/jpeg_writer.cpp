/*
 * Turns a layout and a row callback into a whole JPEG held in memory. The layout is laid over
 * libjpeg's defaults in an order that matters: choosing a colour space resets the sampling factors
 * and marker flags, so those follow it, and a scan script comes last, in place of any simple
 * progression. Rows are then asked for one at a time, and libjpeg's buffer is copied into the
 * result.
 */
#include "jpeg_writer.h"

#include <stdlib.h>

#include <vector>

Bytes EncodeJpeg(const JpegLayout& layout, const std::function<void(uint32_t, JSAMPLE*)>& fill) {
  jpeg_compress_struct compressor;
  jpeg_error_mgr errors;
  // libjpeg's standard handler ends the process on a fatal error, so no failure ever returns to
  // the caller.
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  unsigned char* encoded = nullptr;
  unsigned long encodedSize = 0;
  jpeg_mem_dest(&compressor, &encoded, &encodedSize);
  compressor.image_width = layout.width;
  compressor.image_height = layout.height;
  compressor.input_components = layout.components;
  compressor.in_color_space = layout.components == 1   ? JCS_GRAYSCALE
                              : layout.components == 4 ? JCS_CMYK
                                                       : JCS_RGB;
  jpeg_set_defaults(&compressor);
  if (layout.components == 4 && layout.ycck) jpeg_set_colorspace(&compressor, JCS_YCCK);
  if (layout.quality != 0) jpeg_set_quality(&compressor, layout.quality, TRUE);
  if (layout.fullChroma) {
    for (int c = 0; c < compressor.num_components; ++c) {
      compressor.comp_info[c].h_samp_factor = 1;
      compressor.comp_info[c].v_samp_factor = 1;
    }
  }
  compressor.write_JFIF_header = TRUE;
  if (!layout.adobeMarker) compressor.write_Adobe_marker = FALSE;
  if (layout.progressive) jpeg_simple_progression(&compressor);
  if (layout.scanScript != nullptr) {
    compressor.scan_info = layout.scanScript;
    compressor.num_scans = layout.scriptScans;
  }
  jpeg_start_compress(&compressor, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(layout.width) * layout.components);
  while (compressor.next_scanline < layout.height) {
    fill(compressor.next_scanline, row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&compressor, rows, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  Bytes out(encoded, encoded + encodedSize);
  // jpeg_mem_dest leaves its buffer to the caller; destroying the compressor does not free it.
  free(encoded);
  return out;
}
