// make-module OUTPUT: writes the presentation's tune as an Impulse Tracker module.
#include <cstdio>
#include <exception>

#include "command_line.h"
#include "it_writer.h"
#include "velko_tune.h"

namespace {

const ToolDescription kTool = {
    "make-module", "make-module OUTPUT",
    "Writes the presentation's tune as an Impulse Tracker module to the\n"
    "file OUTPUT. A name that starts with \"-\" goes after \"--\".\n"
    "\n"
    "  -h, --help   this help\n"
    "  --version    the version\n",
    false};

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  int status = ReadCommandLine(kTool, {}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  if (line.operands.size() != 1) return UsageMistake(kTool, "needs one OUTPUT");
  const char* output = line.operands[0].c_str();
  std::vector<uint8_t> bytes;
  try {
    bytes = WriteItModule(ComposeVelkoTune());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-module: %s\n", error.what());
    return 1;
  }
  std::FILE* out = std::fopen(output, "wb");
  if (out == nullptr) {
    std::perror(("make-module: " + line.operands[0]).c_str());
    return 1;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0) written = false;
  if (!written) {
    std::perror(("make-module: " + line.operands[0]).c_str());
    std::remove(output);
    return 1;
  }
  return 0;
}
