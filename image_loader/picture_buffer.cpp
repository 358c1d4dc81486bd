#include "picture_buffer.h"

#include <stdlib.h>

#include "image_loader.h"

static bool FitsSize32(uint64_t rowBytes, uint64_t height) {
  if (rowBytes > UINT32_MAX || height > UINT32_MAX) return false;
  return height == 0 || rowBytes <= UINT32_MAX / height;
}

bool AllocatePicture(ImageLoader* loader, uint64_t width, uint64_t height, uint64_t rowBytes) {
  free(loader->pixels);
  loader->pixels = NULL;
  if (width > UINT32_MAX || !FitsSize32(rowBytes, height)) return false;
  uint64_t size = rowBytes * height;
  loader->pixels = (unsigned char*)calloc(size != 0 ? (size_t)size : 1, 1);
  return loader->pixels != NULL;
}

void DiscardPicture(ImageLoader* loader) {
  free(loader->pixels);
  loader->pixels = NULL;
  loader->width = 0;
  loader->height = 0;
  loader->bitsPerPixel = 0;
}

void ReportProgress(const ImageLoader* loader, uint64_t done, uint64_t total, int index) {
  if (loader->progress == NULL || total == 0) return;
  loader->progress((float)(done * 100 / total), index);
}
