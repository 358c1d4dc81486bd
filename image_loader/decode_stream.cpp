// The decoders' stream entry points: each reads the open stream through a
// file source.
#include "byte_source.h"
#include "image_loader.h"

void ImageLoader::DecodeBmp(FILE* stream, int index) {
  ByteSource source;
  StartFileSource(&source, stream);
  DecodeBmp(&source, index);
}

void ImageLoader::DecodeJpeg(FILE* stream, int index) {
  ByteSource source;
  StartFileSource(&source, stream);
  DecodeJpeg(&source, index);
}

void ImageLoader::DecodePng(FILE* stream, int index) {
  ByteSource source;
  StartFileSource(&source, stream);
  DecodePng(&source, index);
}

void ImageLoader::DecodeTga(FILE* stream, int index) {
  ByteSource source;
  StartFileSource(&source, stream);
  DecodeTga(&source, index);
}
