/*
 * Loads one picture per texture name; the variadic arguments must be count C strings, in
 * textureNames order.
 */
#include <stdarg.h>

#include "image_loader.h"

void LoadTextureBatch(ImageLoader* loader, const GLuint* textureNames, int count, ...) {
  va_list paths;
  va_start(paths, count);
  for (int i = 0; i < count; ++i) {
    const char* path = va_arg(paths, const char*);
    loader->LoadIntoTexture(textureNames[i], path, i);
  }
  va_end(paths);
}
