#include "command_line.h"

#include <cstdio>
#include <cstring>

namespace {

const ToolOption* FindOption(const std::vector<ToolOption>& options, const std::string& name) {
  for (const ToolOption& option : options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

int UsageMistake(const ToolDescription& tool, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\nusage: %s\nTry '%s --help' for more.\n", tool.name, reason.c_str(),
               tool.usage, tool.name);
  return 2;
}

int ReadCommandLine(const ToolDescription& tool, const std::vector<ToolOption>& options, int argc,
                    char** argv, CommandLine* line) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    bool dashOperand = argument == "-" && tool.dashIsOperand;
    if (optionsEnded || argument.empty() || argument[0] != '-' || dashOperand) {
      line->operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      std::printf("usage: %s\n%s", tool.usage, tool.help);
      return 0;
    } else if (argument == "--version") {
      std::printf("%s (pomrel) %s\n", tool.name, POMREL_VERSION);
      return 0;
    } else if (const ToolOption* option = FindOption(options, argument)) {
      if (option->takesValue && i + 1 >= argc) {
        return UsageMistake(tool, argument + " needs a value");
      }
      line->options[argument] = option->takesValue ? argv[++i] : "";
    } else {
      return UsageMistake(tool, "unknown option " + argument +
                                    " (a name that starts with \"-\" goes after \"--\")");
    }
  }
  return kToolGoesOn;
}
