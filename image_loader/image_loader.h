// The program's own image library: reads BMP, TGA, JPEG and PNG files into
// bottom-up RGB or RGBA pixel buffers and uploads them into OpenGL textures.
#ifndef POMREL_IMAGE_LOADER_H
#define POMREL_IMAGE_LOADER_H

#include <windows.h>

#include <GL/gl.h>

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// Called with a whole-number percentage and the file's index in its batch.
typedef void (*ProgressFn)(float percent, int index);

struct ByteSource;

// The largest width or height a picture may have where no OpenGL context
// says otherwise: the size every texture implementation of our time takes.
const uint32_t kLargestSideWithoutContext = 16384;

class ImageLoader {
 public:
  ImageLoader();
  virtual ~ImageLoader();
  // The loader owns its pixels; a copy would release them twice.
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // Reads the picture at path and uploads it into textureName, then sets
  // linear filters. Nothing is bound when the file cannot be opened or is
  // not recognised.
  void LoadIntoTexture(GLuint textureName, const char* path, int index);

  // True when the file was opened and recognised and its decoder ran; the
  // decoder may still have produced no picture.
  bool ReadImageFile(const char* path, int index);

  // The same for a picture already in memory, and for any byte source.
  bool ReadImageBytes(const unsigned char* data, size_t size, int index);
  bool ReadImageSource(ByteSource* source, int index);

  // Each takes the open stream at its start and never closes it.
  void DecodeBmp(FILE* stream, int index);
  void DecodeJpeg(FILE* stream, int index);
  void DecodePng(FILE* stream, int index);
  void DecodeTga(FILE* stream, int index);

  // The same for any byte source, at its start.
  void DecodeBmp(ByteSource* source, int index);
  void DecodeJpeg(ByteSource* source, int index);
  void DecodePng(ByteSource* source, int index);
  void DecodeTga(ByteSource* source, int index);

  // The image description: height rows of width pixels, bottom row first,
  // red, green, blue (and alpha) bytes per pixel. Owned; none between loads.
  unsigned char* pixels;
  uint32_t height;
  uint32_t width;
  uint16_t bitsPerPixel;
  ProgressFn progress;

  // No picture wider or taller than this is decoded: the decoders refuse it
  // before they allocate, so that a small file cannot ask for gigabytes.
  // kLargestSideWithoutContext until LoadIntoTexture sets it from the
  // current OpenGL context.
  uint32_t largestPictureSide;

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

// Installs the callback that the decoders report their progress to, or none.
void SetProgressCallback(ImageLoader* loader, ProgressFn progress);

#endif
