// The program's own image library: reads BMP, TGA, JPEG and PNG files into
// bottom-up RGB or RGBA pixel buffers and uploads them into OpenGL textures.
#ifndef POMREL_IMAGE_LOADER_H
#define POMREL_IMAGE_LOADER_H

#include <windows.h>

#include <GL/gl.h>

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "image_limits.h"

// Called with a whole-number percentage and the file's index in its batch.
typedef void (*ProgressFn)(float percent, int index);

struct ByteSource;

class ImageLoader {
 public:
  ImageLoader();
  virtual ~ImageLoader();
  // The loader owns its pixels; a copy would release them twice.
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // Reads the picture at path and uploads it into textureName, then sets
  // linear filters. Nothing is bound when the file cannot be opened or is
  // not recognised. Where an OpenGL context is current, this decode takes
  // its largest side from the context's largest texture
  // (LimitsForTextureSide); limits stays as it is.
  void LoadIntoTexture(GLuint textureName, const char* path, int index);

  // True when the file was opened and recognised and its decoder ran; the
  // decoder may still have produced no picture. Within the loader's limits,
  // or those given.
  bool ReadImageFile(const char* path, int index);
  bool ReadImageFile(const char* path, int index, const ImageLimits* within);

  // The same for a picture already in memory, within the loader's limits,
  // and for any byte source within the limits given.
  bool ReadImageBytes(const unsigned char* data, size_t size, int index);
  bool ReadImageSource(ByteSource* source, int index, const ImageLimits* within);

  // Each takes the open stream at its start and never closes it, and decodes
  // within the loader's limits.
  void DecodeBmp(FILE* stream, int index);
  void DecodeJpeg(FILE* stream, int index);
  void DecodePng(FILE* stream, int index);
  void DecodeTga(FILE* stream, int index);

  // The same for any byte source, at its start, within the limits given.
  void DecodeBmp(ByteSource* source, int index, const ImageLimits* within);
  void DecodeJpeg(ByteSource* source, int index, const ImageLimits* within);
  void DecodePng(ByteSource* source, int index, const ImageLimits* within);
  void DecodeTga(ByteSource* source, int index, const ImageLimits* within);

  // The image description: height rows of width pixels, bottom row first,
  // red, green, blue (and alpha) bytes per pixel. Owned; none between loads.
  unsigned char* pixels;
  uint32_t height;
  uint32_t width;
  uint16_t bitsPerPixel;
  ProgressFn progress;

  // What bounds the loader's decodes: kDefaultImageLimits from the
  // constructor. The loader never changes it; a caller may.
  ImageLimits limits;

  // What the last decode took from the file, for tools that say when a
  // picture is damaged; the upload looks at neither. rowsFromFile counts the
  // rows, in the file's order, that the decoder filled whole from the file:
  // height, unless the file ended early or the codec stopped. codecComplaint
  // names the library that reported the data damaged, "libjpeg" after a
  // warning (it then fills in what is missing) or "libpng" after an error;
  // NULL when none did.
  uint32_t rowsFromFile;
  const char* codecComplaint;
};

// The depths that reach a texture: 24 (RGB) and 32 (RGBA).
bool IsUploadedDepth(unsigned int bitsPerPixel);

// True when the loader holds a picture that LoadIntoTexture would upload
// with its content: pixels of an uploaded depth.
bool HoldsUploadablePicture(const ImageLoader* loader);

// Loads the count paths that follow (const char*) into textureNames[0..count-1].
void LoadTextureBatch(ImageLoader* loader, const GLuint* textureNames, int count, ...);

#endif
