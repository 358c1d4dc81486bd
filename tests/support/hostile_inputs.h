// Small files that, read naively, cost a loader minutes of work or gigabytes
// of memory, made on demand (never stored), and honest files of the same
// kind to hold them against.
#ifndef POMREL_TESTS_SUPPORT_HOSTILE_INPUTS_H
#define POMREL_TESTS_SUPPORT_HOSTILE_INPUTS_H

#include <stddef.h>
#include <stdint.h>

#include "file_bytes.h"

// A progressive greyscale JPEG of width x height whose scans are all the
// same DC scan, each carrying the data of a 16 x 16 picture: past its first
// blocks every scan is empty, yet each one is a pass over the whole picture.
Bytes JpegOfEmptyScans(uint32_t width, uint32_t height, int scans);

// An honest progressive greyscale JPEG of width x height (a gradient), as
// libjpeg writes it.
Bytes ProgressiveGreyJpeg(uint32_t width, uint32_t height);

// A 4 x 4 RGB PNG carrying `chunks` zTXt chunks, each of which inflates to
// `inflatedBytes` of text.
Bytes PngWithTextChunks(int chunks, size_t inflatedBytes);

// A side x side 1-bit palette PNG with a tRNS chunk, its rows all zero: a
// picture of a depth that is never uploaded.
Bytes OneBitPalettePng(uint32_t side);

// An Impulse Tracker module whose `entries` sample entries all point at one
// sample header, whose uncompressed 8-bit sample is `sampleBytes` long; with
// entries 1 it is an honest module of one sample.
Bytes ItOfSharedSample(int entries, size_t sampleBytes);

// The same as a Scream Tracker 3 module: `entries` instruments, one sample.
Bytes S3mOfSharedSample(int entries, size_t sampleBytes);

// An Impulse Tracker module whose song is `orders` orders of one empty
// pattern of `rows` rows.
Bytes ItOfLongSong(int orders, int rows);

#endif
