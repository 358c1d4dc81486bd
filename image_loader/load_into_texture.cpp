#include <stdlib.h>

#include "image_loader.h"

// OpenGL takes every row as starting on a 4-byte boundary unless told
// otherwise; RGB rows of other lengths are uploaded byte-aligned so that
// nothing past the buffer is read.
static void UploadRgb(const ImageLoader* loader) {
  bool packedRows = (loader->width * 3u) % 4u != 0;
  GLint previousAlignment = 4;
  if (packedRows) {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, (GLsizei)loader->width, (GLsizei)loader->height, 0, GL_RGB,
               GL_UNSIGNED_BYTE, loader->pixels);
  if (packedRows) glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

// The one place that decides how large a picture may be: the largest
// texture the current context takes. Without a current context OpenGL
// answers nothing (glGetString gives none).
static uint32_t LargestTextureSide() {
  if (glGetString(GL_VERSION) == NULL) return kLargestSideWithoutContext;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  return largest > 0 ? (uint32_t)largest : kLargestSideWithoutContext;
}

void ImageLoader::LoadIntoTexture(GLuint textureName, const char* path, int index) {
  printf("(zolt) loading file: %s into texture %d\n", path, (int)textureName);
  largestPictureSide = LargestTextureSide();
  if (!ReadImageFile(path, index)) return;

  glBindTexture(GL_TEXTURE_2D, textureName);
  if (bitsPerPixel == 24) {
    UploadRgb(this);
  } else if (bitsPerPixel == 32) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei)width, (GLsizei)height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
  }
  free(pixels);
  pixels = NULL;

  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
