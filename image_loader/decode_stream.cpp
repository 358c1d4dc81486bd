// The decoders' stream entry points: each reads the open stream through a
// file source, within the loader's limits.
#include "byte_source.h"
#include "image_loader.h"

static ByteSource SourceOf(FILE* stream) {
  ByteSource source;
  StartFileSource(&source, stream);
  return source;
}

void ImageLoader::DecodeBmp(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodeBmp(&source, index, &limits);
}

void ImageLoader::DecodeJpeg(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodeJpeg(&source, index, &limits);
}

void ImageLoader::DecodePng(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodePng(&source, index, &limits);
}

void ImageLoader::DecodeTga(FILE* stream, int index) {
  ByteSource source = SourceOf(stream);
  DecodeTga(&source, index, &limits);
}
