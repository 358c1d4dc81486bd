/*
 * Sorts a tool's arguments into options and operands and reports mistakes in them. ReadCommandLine
 * looks each option up in the tool's table and fills the CommandLine, whose operands
 * ExpectOperands then counts. Both send mistakes through UsageMistake and return its status 2, or
 * kToolGoesOn; since --help ends with 0, callers must compare with kToolGoesOn, not test for zero.
 */
#include "command_line.h"

#include <cstdio>
#include <cstring>

namespace {

// The result points into options, so it is valid only while that vector is unchanged.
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
    // The empty test must come before argument[0] is compared; an empty argument counts as an
    // operand.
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
    } else {
      // A long option's value comes after it, or after "=" in the same argument.
      size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
      // "--seconds=2" gives the name "--seconds"; without "=", equals is npos and substr keeps the
      // whole argument.
      std::string name = argument.substr(0, equals);
      const ToolOption* option = FindOption(options, name);
      if (option == nullptr) {
        return UsageMistake(tool, "unknown option " + argument +
                                      " (a name that starts with \"-\" goes after \"--\")");
      }
      if (equals != std::string::npos && !option->takesValue) {
        return UsageMistake(tool, name + " takes no value");
      }
      if (equals != std::string::npos) {
        // "--seconds=" is accepted with an empty value, and a repeated option keeps its last
        // value.
        line->options[name] = argument.substr(equals + 1);
      } else if (option->takesValue && i + 1 >= argc) {
        return UsageMistake(tool, name + " needs a value");
      } else {
        // ++i uses up the value, so the loop never reads it as an option, even when it starts with
        // "-".
        line->options[name] = option->takesValue ? argv[++i] : "";
      }
    }
  }
  return kToolGoesOn;
}

int ExpectOperands(const ToolDescription& tool, const CommandLine& line, size_t count,
                   const char* wanted) {
  if (line.operands.size() < count) return UsageMistake(tool, std::string("needs ") + wanted);
  if (line.operands.size() > count) {
    // operands[count] is the first surplus one: with count 2 and operands a, b, c the message
    // names c.
    return UsageMistake(
        tool, "too many operands (from \"" + line.operands[count] + "\" on): needs " + wanted);
  }
  return kToolGoesOn;
}
