#include "image_loader.h"

#include <stdlib.h>

ImageLoader::ImageLoader() : pixels(NULL), height(0), width(0), bitsPerPixel(0), progress(NULL) {}

ImageLoader::~ImageLoader() { free(pixels); }

void SetProgressCallback(ImageLoader* loader, ProgressFn progress) { loader->progress = progress; }
