// A libjpeg data source that reads a byte source (a stream or memory), as
// libjpeg's standard file source reads a stream, through a larger buffer. libjpeg-turbo decodes
// with its fast Huffman decoder only while a few kilobytes of data lie ahead in the source's
// buffer; the standard source refills 4096 bytes at a time, so most blocks would take the slow
// decoder.
#ifndef POMREL_IMAGE_LOADER_JPEG_SOURCE_H
#define POMREL_IMAGE_LOADER_JPEG_SOURCE_H

#include <stdio.h>

#include <jpeglib.h>

struct ByteSource;

// Attaches source as the decompressor's source. Like the standard source it
// reports an empty file as a fatal error, and a file that ends early with
// libjpeg's premature-end warning, after which the picture is finished as
// if an end-of-image marker had followed.
void AttachByteSource(j_decompress_ptr decompressor, ByteSource* bytes);

#endif
