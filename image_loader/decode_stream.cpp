// The decoders' stream entry points: each reads the open stream through a
// file source.
#include "byte_source.h"
#include "image_loader.h"

static ByteSource SourceOf(FILE* stream) {
  ByteSource source;
  StartFileSource(&source, stream);
  return source;
}

void ImageLoader::DecodeBmp(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodeBmp(&source, index);
}

void ImageLoader::DecodeJpeg(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodeJpeg(&source, index);
}

void ImageLoader::DecodePng(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodePng(&source, index);
}

void ImageLoader::DecodeTga(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodeTga(&source, index);
}
