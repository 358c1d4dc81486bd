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

// The one place that asks OpenGL how large a picture may be: the limits of
// an upload are the loader's, with the largest texture the current context
// takes. Without a current context OpenGL answers nothing (glGetString
// gives none), and the loader's own limits hold.
static ImageLimits UploadLimits(const ImageLimits* limits) {
  if (glGetString(GL_VERSION) == NULL) return *limits;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (largest <= 0) return *limits;
  return LimitsForTextureSide(limits, (uint32_t)largest);
}

void ImageLoader::LoadIntoTexture(GLuint textureName, const char* path, int index) {
  printf("(zolt) loading file: %s into texture %d\n", path, (int)textureName);
  ImageLimits upload = UploadLimits(&limits);
  if (!ReadImageFile(path, index, &upload)) return;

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
