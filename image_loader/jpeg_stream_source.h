// A libjpeg data source that reads an open stream, as libjpeg's standard
// file source does, through a larger buffer. libjpeg-turbo decodes with its
// fast Huffman decoder only while a few kilobytes of data lie ahead in the
// source's buffer; the standard source refills 4096 bytes at a time, so most
// blocks would take the slow decoder.
#ifndef POMREL_IMAGE_LOADER_JPEG_STREAM_SOURCE_H
#define POMREL_IMAGE_LOADER_JPEG_STREAM_SOURCE_H

#include <stdio.h>

#include <jpeglib.h>

// Attaches stream as the decompressor's source. Like the standard source it
// reports an empty file as a fatal error, and a file that ends early with
// libjpeg's premature-end warning, after which the picture is finished as
// if an end-of-image marker had followed.
void AttachStreamSource(j_decompress_ptr decompressor, FILE* stream);

#endif
