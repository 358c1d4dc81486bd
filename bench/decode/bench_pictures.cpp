/*
 * Holds the fixed table of bench pictures and joins a picture's file name to the folder from the
 * environment, or to the current directory when the variable is unset.
 */
#include "bench_pictures.h"

#include <cstdlib>

const std::vector<BenchPicture>& BenchPictures() {
  // Static, because benchmarks are registered with pointers to these elements and follow them only
  // later, when they run.
  static const std::vector<BenchPicture> pictures = {
      {"bmp-24.bmp", PictureFormat::kBmp, 3},     {"tga-24.tga", PictureFormat::kTga, 3},
      {"tga-32.tga", PictureFormat::kTga, 4},     {"tga-24-rle.tga", PictureFormat::kTga, 3},
      {"tga-32-rle.tga", PictureFormat::kTga, 4}, {"jpeg-420.jpg", PictureFormat::kJpeg, 3},
      {"jpeg-444.jpg", PictureFormat::kJpeg, 3},  {"png-rgb.png", PictureFormat::kPng, 3},
      {"png-rgba.png", PictureFormat::kPng, 4},
  };
  return pictures;
}

std::string PicturePath(const BenchPicture& picture) {
  const char* folder = std::getenv("POMREL_BENCH_PICTURES");
  return std::string(folder != nullptr ? folder : ".") + "/" + picture.file;
}
