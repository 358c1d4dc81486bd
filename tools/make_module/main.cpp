// make-module OUTPUT: writes the presentation's tune as an Impulse Tracker module.
#include <cstdio>
#include <exception>
#include <string>

#include "command_line.h"
#include "it_writer.h"
#include "output_file.h"
#include "velko_tune.h"

namespace {

// Shared by the argument checks and the failure report, so usage text and messages name the same
// tool.
const ToolDescription kTool = {
    "make-module", "make-module OUTPUT",
    "Writes the presentation's tune as an Impulse Tracker module to the file\n"
    "OUTPUT, or to standard output for \"-\". An existing file is replaced only by\n"
    "a whole new one; a device or a FIFO is written as it is. A name that starts\n"
    "with \"-\" goes after \"--\".\n"
    "\n"
    "  -h, --help   this help\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 written, 1 not written, 2 wrong arguments.\n",
    true};

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  // Any status but kToolGoesOn ends the program and becomes its exit status.
  int status = ReadCommandLine(kTool, {}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  status = ExpectOperands(kTool, line, 1, "one OUTPUT");
  if (status != kToolGoesOn) return status;
  std::vector<uint8_t> bytes;
  try {
    // The whole module is built in memory before the output is touched, so a part that does not
    // fit the format ends in status 1 with an existing OUTPUT unchanged.
    bytes = WriteItModule(ComposeVelkoTune());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-module: %s\n", error.what());
    return 1;
  }
  const std::string& output = line.operands[0];
  std::string reason;
  // On failure, reason goes into the report, and what OutputFailure returns is the exit status.
  if (!WriteOutputFile(output, bytes, &reason)) {
    return OutputFailure(kTool.name, OutputName(output), reason);
  }
  return 0;
}
