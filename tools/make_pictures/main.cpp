// make-pictures OUTPUT_FOLDER: writes the presentation's two pictures,
// "quorvane.bmp" (512 x 512) and "boat.bmp" (256 x 256), as 24-bit BMPs.
#include <cstdio>
#include <string>

#include "painters.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-pictures OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  struct Picture {
    const char* name;
    Canvas canvas;
  };
  const Picture pictures[] = {
      {"quorvane.bmp", PaintQuorvane(512, 512)},
      {"boat.bmp", PaintBoat(256, 256)},
  };
  for (const Picture& picture : pictures) {
    std::string path = folder + "/" + picture.name;
    if (!WriteBmp(picture.canvas, path)) {
      std::fprintf(stderr, "make-pictures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
