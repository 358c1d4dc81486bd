// The command line as every tool reads it. -h and --help print the tool's
// help on standard output, --version its version ("decode-image (pomrel)
// 1.0.0"); both end the tool with status 0. Up to "--", an argument that
// starts with "-" is an option, so that no option is ever taken for a file
// name; an unknown one is a mistake (status 2, the reason and the usage on
// standard error). An option's value is the next argument, or for a long
// option what follows "=" ("--seconds=2"). "-" alone is an operand only for
// a tool that reads or writes standard streams; after "--" every argument
// is an operand.
#ifndef POMREL_TOOLS_SUPPORT_COMMAND_LINE_H
#define POMREL_TOOLS_SUPPORT_COMMAND_LINE_H

#include <map>
#include <string>
#include <vector>

struct ToolDescription {
  const char* name;   // "decode-image"
  const char* usage;  // "decode-image [OPTION]... PICTURE OUT.pam": one line, or several
  const char* help;   // what follows the usage in --help: what it does, its options, exit status
  bool dashIsOperand;
};

struct ToolOption {
  const char* name;  // "--seconds"
  bool takesValue;
};

struct CommandLine {
  std::map<std::string, std::string> options;  // the options given, with their values
  std::vector<std::string> operands;

  bool Has(const char* option) const { return options.count(option) != 0; }
};

// What ReadCommandLine gives when the tool goes on.
const int kToolGoesOn = -1;

// Reads argv into *line. kToolGoesOn, or the status the tool ends with.
int ReadCommandLine(const ToolDescription& tool, const std::vector<ToolOption>& options, int argc,
                    char** argv, CommandLine* line);

// Prints "name: reason" and the usage on standard error; gives 2.
int UsageMistake(const ToolDescription& tool, const std::string& reason);

// kToolGoesOn when the line has exactly count operands; otherwise the
// mistake, missing ones or too many, told with `wanted` ("PICTURE and
// OUT.pam"), and 2.
int ExpectOperands(const ToolDescription& tool, const CommandLine& line, size_t count,
                   const char* wanted);

#endif
