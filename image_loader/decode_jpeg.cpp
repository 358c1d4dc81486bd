// windows.h (through image_loader.h) comes first: jmorecfg.h leaves INT32 to
// the platform's basetsd.h where there is one. jpeglib.h also needs FILE.
#include "image_loader.h"

#include <limits.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

#include "byte_source.h"
#include "jpeg_source.h"
#include "picture_buffer.h"

// libjpeg's standard error manager ends the process on a fatal error; this
// one prints the same message and returns to DecodeJpeg instead.
struct JpegErrorReturn {
  jpeg_error_mgr manager;
  jmp_buf returnPoint;
};

// A progressive or multi-scan picture is taken in whole by
// jpeg_start_decompress, scan by scan, each scan a pass over the blocks of
// the whole picture; the scans are counted against the decode's limit.
struct ScanCount {
  jpeg_progress_mgr manager;  // first, so that the decompressor's progress pointer is this record
  int mostScans;
};

static void ReturnFromFatalError(j_common_ptr decompressor) {
  JpegErrorReturn* error = (JpegErrorReturn*)decompressor->err;
  error->manager.output_message(decompressor);
  longjmp(error->returnPoint, 1);
}

// libjpeg calls its progress monitor before each step of taking in a
// multi-scan picture, and so at every new scan.
static void StopAfterTooManyScans(j_common_ptr common) {
  j_decompress_ptr decompressor = (j_decompress_ptr)common;
  int mostScans = ((ScanCount*)common->progress)->mostScans;
  if (decompressor->input_scan_number <= mostScans) return;
  printf("(jpeg) too many scans: more than %d\n", mostScans);
  longjmp(((JpegErrorReturn*)common->err)->returnPoint, 1);
}

static void ExpandGreyToRgb(const JSAMPLE* grey, unsigned char* rgb, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x, rgb += 3) {
    rgb[0] = rgb[1] = rgb[2] = grey[x];
  }
}

// Writers of CMYK JPEG store the inks inverted (0 is full ink), whether or
// not they write Adobe's marker, and libjpeg's YCCK conversion gives them so.
static void ConvertCmykToRgb(const JSAMPLE* cmyk, unsigned char* rgb, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    unsigned int k = cmyk[3];
    for (int c = 0; c < 3; ++c) {
      rgb[c] = (unsigned char)((cmyk[c] * k + 127) / 255);
    }
  }
}

void ImageLoader::DecodeJpeg(ByteSource* source, int index, const ImageLimits* within) {
  StartDamageRecord(this);
  // Zeroed so that a failure inside jpeg_create_decompress leaves nothing
  // for jpeg_destroy_decompress to trip over.
  jpeg_decompress_struct decompressor;
  memset(&decompressor, 0, sizeof decompressor);
  JpegErrorReturn error;
  // Assigned after the return point is set: volatile, so that the long jump
  // back sees its latest value.
  JSAMPLE* volatile scratch = NULL;
  decompressor.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ReturnFromFatalError;
  ScanCount scans;
  memset(&scans, 0, sizeof scans);
  scans.manager.progress_monitor = StopAfterTooManyScans;
  scans.mostScans = within->mostJpegScans;
  if (setjmp(error.returnPoint) != 0) {
    jpeg_destroy_decompress(&decompressor);
    free(scratch);
    DiscardPicture(this);
    return;
  }
  jpeg_create_decompress(&decompressor);
  decompressor.progress = &scans.manager;
  AttachByteSource(&decompressor, source);
  jpeg_read_header(&decompressor, TRUE);

  width = decompressor.image_width;
  height = decompressor.image_height;
  bitsPerPixel = 24;
  printf("(jpeg) width: %d, height: %d\n", (int)width, (int)height);

  // libjpeg turns YCCK into CMYK itself; greyscale and CMYK become RGB here.
  if (decompressor.jpeg_color_space == JCS_CMYK || decompressor.jpeg_color_space == JCS_YCCK) {
    decompressor.out_color_space = JCS_CMYK;
  }
  // Sized before libjpeg sets up its own buffers for the picture.
  if (!AcceptPictureSize(this, within, "jpeg", width, height)) {
    jpeg_destroy_decompress(&decompressor);
    return;
  }
  // libjpeg keeps a progressive or multi-scan picture's coefficients for the
  // whole picture. The picture and libjpeg's memory together take no more
  // than the largest picture buffer; past what the picture leaves, libjpeg
  // stops with its out-of-memory message rather than asking for more.
  uint64_t rowBytes = (uint64_t)width * 3;
  uint64_t wholeDecode = within->largestPictureBytes;
  uint64_t pictureBytes = rowBytes * height;
  uint64_t libjpegMemory = pictureBytes < wholeDecode ? wholeDecode - pictureBytes : 0;
  if (libjpegMemory < within->leastLibjpegBytes) libjpegMemory = within->leastLibjpegBytes;
  if (libjpegMemory > (uint64_t)LONG_MAX) libjpegMemory = (uint64_t)LONG_MAX;
  decompressor.mem->max_memory_to_use = (long)libjpegMemory;
  // Every row is written below, so the buffer is not cleared first.
  if (!AllocateUnclearedPicture(this, within, "jpeg", width, height, rowBytes)) {
    jpeg_destroy_decompress(&decompressor);
    return;
  }
  jpeg_start_decompress(&decompressor);

  // Without scaling libjpeg delivers the header's size; the check keeps
  // every row it writes inside the buffer regardless.
  uint32_t outputHeight = decompressor.output_height;
  int components = decompressor.output_components;
  scratch = (JSAMPLE*)malloc((size_t)decompressor.output_width * (size_t)components + 1);
  if (decompressor.output_width != width || outputHeight != height || scratch == NULL) {
    jpeg_destroy_decompress(&decompressor);
    free(scratch);
    DiscardPicture(this);
    return;
  }

  while (decompressor.output_scanline < outputHeight) {
    // The row lands in buffer row (output height - scan lines read after it);
    // RGB rows are decoded straight into it, the others through the scratch row.
    unsigned char* out =
        pixels + (uint64_t)(outputHeight - 1 - decompressor.output_scanline) * rowBytes;
    JSAMPROW row = components == 3 ? out : scratch;
    if (jpeg_read_scanlines(&decompressor, &row, 1) != 1) break;
    if (components == 1) {
      ExpandGreyToRgb(scratch, out, width);
    } else if (components == 4) {
      ConvertCmykToRgb(scratch, out, width);
    } else if (components != 3) {
      memset(out, 0, (size_t)rowBytes);
    }
    ReportProgress(this, decompressor.output_scanline, outputHeight, index);
  }
  // Rows libjpeg did not deliver hold zeros, like any picture cut short.
  memset(pixels, 0, (size_t)((outputHeight - decompressor.output_scanline) * rowBytes));
  rowsFromFile = decompressor.output_scanline;
  jpeg_finish_decompress(&decompressor);
  // libjpeg prints only its first warning, and counts them all.
  if (error.manager.num_warnings > 0) codecComplaint = "libjpeg";
  jpeg_destroy_decompress(&decompressor);
  free(scratch);
}
