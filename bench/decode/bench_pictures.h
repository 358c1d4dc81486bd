// The pictures the decode benchmarks read: one photo-like 1024 x 1024 picture
// written by ImageMagick in every format the loader takes (scripts/bench makes
// them and names their folder in POMREL_BENCH_PICTURES).
#ifndef POMREL_BENCH_PICTURES_H
#define POMREL_BENCH_PICTURES_H

#include <string>
#include <vector>

enum class PictureFormat { kBmp, kTga, kJpeg, kPng };

struct BenchPicture {
  const char* file;  // also the benchmark's name
  PictureFormat format;
  int channels;
};

const std::vector<BenchPicture>& BenchPictures();

// The picture's path in the folder named by POMREL_BENCH_PICTURES.
std::string PicturePath(const BenchPicture& picture);

#endif
