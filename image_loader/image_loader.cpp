/*
 * Starts a loader with no picture and the default limits, and tells by depth and buffer whether
 * its picture can be uploaded.
 */
#include "image_loader.h"

#include <stdlib.h>

ImageLoader::ImageLoader()
    : pixels(NULL),
      height(0),
      width(0),
      bitsPerPixel(0),
      progress(NULL),
      limits(kDefaultImageLimits),
      rowsFromFile(0),
      codecComplaint(NULL) {}

// free ignores NULL, so an empty loader needs no test.
ImageLoader::~ImageLoader() { free(pixels); }

bool IsUploadedDepth(unsigned int bitsPerPixel) { return bitsPerPixel == 24 || bitsPerPixel == 32; }

bool HoldsUploadablePicture(const ImageLoader* loader) {
  return loader->pixels != NULL && IsUploadedDepth(loader->bitsPerPixel);
}
