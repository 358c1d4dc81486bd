// make-icon SIZE OUT.png: the presentation's picture ("quorvane.bmp", as
// make-pictures paints it) scaled down to SIZE x SIZE, as an 8-bit RGB PNG:
// the installed program's icon in the desktop's menus.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_line.h"
#include "output_file.h"
#include "painters.h"
#include "png_file.h"
#include "scale_canvas.h"

namespace {

const int kPictureSize = 512;

const ToolDescription kTool = {
    "make-icon", "make-icon SIZE OUT.png",
    "Paints the presentation's picture \"quorvane.bmp\" (512 x 512), scales it down\n"
    "to SIZE x SIZE (1 to 512) and writes it as an 8-bit RGB PNG file OUT.png.\n"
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
  status = ExpectOperands(kTool, line, 2, "SIZE and OUT.png");
  if (status != kToolGoesOn) return status;
  char* end = nullptr;
  const long size = std::strtol(line.operands[0].c_str(), &end, 10);
  if (line.operands[0].empty() || *end != '\0' || size < 1 || size > kPictureSize) {
    return UsageMistake(kTool, "SIZE must be a whole number from 1 to 512");
  }
  const std::string path = line.operands[1];
  const Canvas icon = ScaleDown(PaintQuorvane(kPictureSize, kPictureSize), size, size);
  const Bytes png = PngFile(icon);
  std::string reason = "libpng could not make the picture";
  if (png.empty() || !WriteOutputFile(path, png, &reason)) {
    return OutputFailure(kTool.name, OutputName(path), reason);
  }
  return 0;
}
