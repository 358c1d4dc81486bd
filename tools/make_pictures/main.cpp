// make-pictures OUTPUT_FOLDER: writes the presentation's two pictures,
// "quorvane.bmp" (512 x 512) and "boat.bmp" (256 x 256), as 24-bit BMPs.
#include <string>

#include "command_line.h"
#include "output_file.h"
#include "painters.h"

namespace {

const ToolDescription kTool = {
    "make-pictures", "make-pictures OUTPUT_FOLDER",
    "Paints the presentation's pictures, \"quorvane.bmp\" (512 x 512) and \"boat.bmp\"\n"
    "(256 x 256), as 24-bit BMPs into the folder OUTPUT_FOLDER, which must exist.\n"
    "Each existing picture is replaced only by a whole new one. Two files cannot\n"
    "go to standard output, so \"-\" is refused; a name that starts with \"-\" goes\n"
    "after \"--\".\n"
    "\n"
    "  -h, --help   this help\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 both written, 1 a picture not written (those before it are),\n"
    "2 wrong arguments.\n",
    true};

}  // namespace

// Arguments are settled first, then both pictures are painted, and only then is the first file
// written.
int main(int argc, char** argv) {
  CommandLine line;
  int status = ReadCommandLine(kTool, {}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  status = ExpectOperands(kTool, line, 1, "one OUTPUT_FOLDER");
  if (status != kToolGoesOn) return status;
  const std::string folder = line.operands[0];
  // Checked here because ExpectOperands only gets the number of operands to expect, and a folder
  // has no standard output to stand for.
  if (folder == "-") {
    return UsageMistake(
        kTool, "\"-\" is no folder: the pictures are two files (a folder named \"-\" is \"./-\")");
  }
  struct Picture {
    const char* name;
    Canvas canvas;
  };
  // Held in memory together, so no file is touched until both paintings are finished.
  const Picture pictures[] = {
      {"quorvane.bmp", PaintQuorvane(512, 512)},
      {"boat.bmp", PaintBoat(256, 256)},
  };
  for (const Picture& picture : pictures) {
    // The slash is added even if the folder already ends in one; POSIX paths treat a doubled slash
    // inside a path as one.
    std::string path = folder + "/" + picture.name;
    std::string reason;
    // The first failure ends the run: if the second picture fails, the first stays written.
    if (!WriteOutputFile(path, CanvasBmp(picture.canvas), &reason)) {
      return OutputFailure(kTool.name, path, reason);
    }
  }
  return 0;
}
