// make-pictures OUTPUT_FOLDER: writes the presentation's two pictures,
// "quorvane.bmp" (512 x 512) and "boat.bmp" (256 x 256), as 24-bit BMPs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line.h"
#include "painters.h"

namespace {

const ToolDescription kTool = {
    "make-pictures", "make-pictures OUTPUT_FOLDER",
    "Paints the presentation's pictures, \"quorvane.bmp\" (512 x 512) and \"boat.bmp\"\n"
    "(256 x 256), as 24-bit BMPs into the folder OUTPUT_FOLDER, which must exist.\n"
    "A name that starts with \"-\" goes after \"--\".\n"
    "\n"
    "  -h, --help   this help\n"
    "  --version    the version\n",
    false};

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  int status = ReadCommandLine(kTool, {}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  if (line.operands.size() != 1) return UsageMistake(kTool, "needs one OUTPUT_FOLDER");
  const std::string folder = line.operands[0];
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
    errno = 0;
    if (!WriteBmp(picture.canvas, path)) {
      std::fprintf(stderr, "make-pictures: cannot write %s: %s\n", path.c_str(),
                   errno != 0 ? std::strerror(errno) : "write failed");
      return 1;
    }
  }
  return 0;
}
