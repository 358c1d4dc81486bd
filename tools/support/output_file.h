// A tool's output, written so that a failure loses nothing.
//
// A regular file, or a name that does not exist yet, is written to a
// temporary file beside it ("NAME.XXXXXX"), which replaces it by rename only
// once it is whole and on the disk: until then the file keeps what it held,
// and after any failure, SIGHUP, SIGINT and SIGTERM included, the temporary
// is removed. The new file keeps the mode of the one it replaces, or gets a
// new file's (0666 less the umask); through a symbolic link the file it
// leads to is replaced and the link stays. "-" (the given standard stream),
// a device, a FIFO and anything else that is no regular file are written
// directly, and never removed or replaced. One output at a time.
#ifndef POMREL_TOOLS_SUPPORT_OUTPUT_FILE_H
#define POMREL_TOOLS_SUPPORT_OUTPUT_FILE_H

#include <cstdio>
#include <string>

#include "file_bytes.h"

struct OutputFile {
  std::string name;  // for messages: the name given, or "standard output"
  std::FILE* stream = nullptr;
  std::string replaced;  // the file the temporary replaces; empty when written directly
  bool standardStream = false;
};

// How messages name target: "standard output" for "-".
std::string OutputName(const std::string& target);

// Opens target for writing ("-": standardStream). False, with the reason in
// *reason, when it cannot.
bool OpenOutputFile(const std::string& target, std::FILE* standardStream, OutputFile* output,
                    std::string* reason);

// Ends the output: flushes it, and a temporary takes its file's place. False,
// with the reason, when that fails; the temporary is then removed.
bool FinishOutputFile(OutputFile* output, std::string* reason);

// Gives the output up after a failed write: closes it and removes the
// temporary.
void AbandonOutputFile(OutputFile* output);

// The reason for a failed write: errno's text, or a general one when the
// stream failed without one.
std::string WriteFailureReason(int error);

// Writes content whole to target ("-": standard output), or leaves the
// target as it was; false, with the reason, when it cannot.
bool WriteOutputFile(const std::string& target, const Bytes& content, std::string* reason);

// "tool: name: cannot write: reason" on standard error; gives 1.
int OutputFailure(const char* tool, const std::string& name, const std::string& reason);

#endif
