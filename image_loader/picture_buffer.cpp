/*
 * Manages the pixel buffer that a decoder fills and the loader hands on. Both public allocators
 * meet in AllocateBuffer, which leaves the size checks and the allocation to HoldPixels and turns
 * a failure into a log line and an emptied loader. Pixels come from malloc or calloc, so whoever
 * takes them over must release them with free.
 */
#include "picture_buffer.h"

#include <stdlib.h>

#include <stdio.h>

#include "image_loader.h"

bool AcceptPictureSize(ImageLoader* loader, const ImageLimits* limits, const char* tag,
                       uint64_t width, uint64_t height) {
  uint32_t largest = limits->largestSide;
  if (width <= largest && height <= largest) return true;
  printf("(%s) picture too large: width: %llu, height: %llu, largest texture: %u\n", tag,
         (unsigned long long)width, (unsigned long long)height, largest);
  DiscardPicture(loader);
  return false;
}

static bool FitsSize32(uint64_t rowBytes, uint64_t height) {
  // Dividing avoids forming the product: for rows of 65536 bytes, a height of 65535 passes and
  // 65536 does not. A height of zero is let through before it could divide.
  if (rowBytes > UINT32_MAX || height > UINT32_MAX) return false;
  return height == 0 || rowBytes <= UINT32_MAX / height;
}

static bool HoldPixels(ImageLoader* loader, const ImageLimits* limits, uint64_t width,
                       uint64_t height, uint64_t rowBytes, bool cleared) {
  // The old picture goes first, so two are never held at once and a refused size leaves pixels
  // null.
  ReleasePixels(loader);
  if (width > UINT32_MAX || !FitsSize32(rowBytes, height)) return false;
  // Cannot wrap, as FitsSize32 has bounded the product.
  uint64_t size = rowBytes * height;
  // A deep picture within the largest sides (a TGA of 64 bits or more per
  // pixel) could still ask for gigabytes.
  if (size > limits->largestPictureBytes) return false;
  // malloc(0) may return null, which would look like a failed allocation, so an empty picture asks
  // for one byte.
  size_t bytes = size != 0 ? (size_t)size : 1;
  loader->pixels = (unsigned char*)(cleared ? calloc(bytes, 1) : malloc(bytes));
  return loader->pixels != NULL;
}

static bool AllocateBuffer(ImageLoader* loader, const ImageLimits* limits, const char* tag,
                           uint64_t width, uint64_t height, uint64_t rowBytes, bool cleared) {
  if (HoldPixels(loader, limits, width, height, rowBytes, cleared)) return true;
  printf("(%s) size not supported, width: %d, height: %d\n", tag, (int)width, (int)height);
  DiscardPicture(loader);
  return false;
}

bool AllocatePicture(ImageLoader* loader, const ImageLimits* limits, const char* tag,
                     uint64_t width, uint64_t height, uint64_t rowBytes) {
  return AllocateBuffer(loader, limits, tag, width, height, rowBytes, true);
}

bool AllocateUnclearedPicture(ImageLoader* loader, const ImageLimits* limits, const char* tag,
                              uint64_t width, uint64_t height, uint64_t rowBytes) {
  return AllocateBuffer(loader, limits, tag, width, height, rowBytes, false);
}

void ReleasePixels(ImageLoader* loader) {
  free(loader->pixels);
  // Cleared so that a second release is harmless: free does nothing with null.
  loader->pixels = NULL;
}

void DiscardPicture(ImageLoader* loader) {
  ReleasePixels(loader);
  loader->width = 0;
  loader->height = 0;
  loader->bitsPerPixel = 0;
}

void StartDamageRecord(ImageLoader* loader) {
  loader->rowsFromFile = 0;
  loader->codecComplaint = NULL;
}

void ReportProgress(const ImageLoader* loader, uint64_t done, uint64_t total, int index) {
  if (loader->progress == NULL || total == 0) return;
  // The division is done in integers, so 1 of 3 reports 33; a total of zero has already returned.
  loader->progress((float)(done * 100 / total), index);
}
