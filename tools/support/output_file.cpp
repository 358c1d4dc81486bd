#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The temporary being written, "" when none: read by the signal handler,
// and so changed only while the signals it handles are blocked.
char temporaryPath[PATH_MAX];

// The signals that end a tool by default and that the tool survives long
// enough to remove its temporary.
const int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};
const int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction previousEndingActions[kEndingSignalCount];
// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends
// the process at once; ignored, the write fails with EFBIG and is reported.
struct sigaction previousFileSizeAction;

void RemoveTemporaryAndEnd(int number) {
  if (temporaryPath[0] != '\0') unlink(temporaryPath);
  // Delivered once the handler returns, with the default action: the tool
  // ends by the signal, as the shell expects.
  signal(number, SIG_DFL);
  raise(number);
}

void BlockEndingSignals(sigset_t* previous) {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal : kEndingSignals) sigaddset(&blocked, signal);
  sigprocmask(SIG_BLOCK, &blocked, previous);
}

void RestoreSignalMask(const sigset_t* previous) { sigprocmask(SIG_SETMASK, previous, nullptr); }

// A signal that is ignored (a job started with nohup) stays ignored.
void CatchEndingSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = RemoveTemporaryAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], nullptr, &previousEndingActions[i]);
    if (previousEndingActions[i].sa_handler != SIG_IGN) {
      sigaction(kEndingSignals[i], &action, nullptr);
    }
  }
}

void ReleaseEndingSignals() {
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &previousEndingActions[i], nullptr);
  }
}

void IgnoreFileSizeSignal() {
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previousFileSizeAction);
}

void RestoreFileSizeSignal() { sigaction(SIGXFSZ, &previousFileSizeAction, nullptr); }

// Removes the temporary, if there is one, and stops catching the signals for it.
void DropTemporary() {
  if (temporaryPath[0] == '\0') return;
  sigset_t previous;
  BlockEndingSignals(&previous);
  unlink(temporaryPath);
  temporaryPath[0] = '\0';
  ReleaseEndingSignals();
  RestoreSignalMask(&previous);
}

// The file a name stands for: through a symbolic link, the file it leads to.
std::string FileBehind(const std::string& target) {
  struct stat link;
  if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
  char* resolved = realpath(target.c_str(), nullptr);
  if (resolved == nullptr) return target;
  std::string file = resolved;
  std::free(resolved);
  return file;
}

// "FOLDER/NAME.XXXXXX" for FOLDER/NAME, the name shortened where the
// suffix would make it longer than a file name may be.
std::string TemporaryTemplate(const std::string& file) {
  size_t slash = file.rfind('/');
  std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t kSuffix = 7;  // ".XXXXXX"
  if (name.size() + kSuffix > NAME_MAX) name.resize(NAME_MAX - kSuffix);
  return folder + name + ".XXXXXX";
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool OpenDirectly(const std::string& target, OutputFile* output, std::string* reason) {
  output->stream = std::fopen(target.c_str(), "wb");
  if (output->stream == nullptr) {
    *reason = std::strerror(errno);
    return false;
  }
  IgnoreFileSizeSignal();
  return true;
}

bool OpenTemporary(const std::string& file, const struct stat* existing, OutputFile* output,
                   std::string* reason) {
  std::string pattern = TemporaryTemplate(file);
  if (pattern.size() >= sizeof temporaryPath) {
    *reason = std::strerror(ENAMETOOLONG);
    return false;
  }
  sigset_t previous;
  BlockEndingSignals(&previous);
  std::memcpy(temporaryPath, pattern.c_str(), pattern.size() + 1);
  int descriptor = mkstemp(temporaryPath);
  int error = errno;
  if (descriptor < 0) {
    temporaryPath[0] = '\0';
  } else {
    CatchEndingSignals();
  }
  RestoreSignalMask(&previous);
  if (descriptor < 0) {
    *reason = std::strerror(error);
    return false;
  }
  if (existing != nullptr) {
    // As root the file keeps its owner too; elsewhere that fails, and it
    // becomes the user's, as a file the user writes anew would.
    bool ownerKept = fchown(descriptor, existing->st_uid, existing->st_gid) == 0;
    (void)ownerKept;
    fchmod(descriptor, existing->st_mode & 07777);
  } else {
    fchmod(descriptor, NewFileMode());
  }
  output->stream = fdopen(descriptor, "wb");
  if (output->stream == nullptr) {
    *reason = std::strerror(errno);
    close(descriptor);
    DropTemporary();
    return false;
  }
  output->replaced = file;
  IgnoreFileSizeSignal();
  return true;
}

}  // namespace

std::string OutputName(const std::string& target) {
  return target == "-" ? "standard output" : target;
}

bool OpenOutputFile(const std::string& target, std::FILE* standardStream, OutputFile* output,
                    std::string* reason) {
  *output = OutputFile();
  output->name = OutputName(target);
  if (target == "-") {
    output->stream = standardStream;
    output->standardStream = true;
    IgnoreFileSizeSignal();
    return true;
  }
  std::string file = FileBehind(target);
  struct stat status;
  if (stat(file.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return OpenDirectly(target, output, reason);
    return OpenTemporary(file, &status, output, reason);
  }
  if (errno != ENOENT) {
    *reason = std::strerror(errno);
    return false;
  }
  return OpenTemporary(file, nullptr, output, reason);
}

std::string WriteFailureReason(int error) {
  return error != 0 ? std::strerror(error) : "the write failed";
}

bool FinishOutputFile(OutputFile* output, std::string* reason) {
  errno = 0;
  bool written = std::fflush(output->stream) == 0 && !std::ferror(output->stream);
  if (written && !output->replaced.empty() && fsync(fileno(output->stream)) != 0) written = false;
  int error = errno;
  if (!output->standardStream) {
    if (std::fclose(output->stream) != 0 && written) {
      written = false;
      error = errno;
    }
    output->stream = nullptr;
  }
  RestoreFileSizeSignal();
  if (!written) {
    *reason = WriteFailureReason(error);
    DropTemporary();
    return false;
  }
  if (output->replaced.empty()) return true;
  sigset_t previous;
  BlockEndingSignals(&previous);
  bool renamed = std::rename(temporaryPath, output->replaced.c_str()) == 0;
  error = errno;
  if (!renamed) unlink(temporaryPath);
  temporaryPath[0] = '\0';
  ReleaseEndingSignals();
  RestoreSignalMask(&previous);
  if (!renamed) *reason = std::strerror(error);
  return renamed;
}

void AbandonOutputFile(OutputFile* output) {
  if (output->stream != nullptr && !output->standardStream) std::fclose(output->stream);
  output->stream = nullptr;
  RestoreFileSizeSignal();
  DropTemporary();
}

bool WriteOutputFile(const std::string& target, const Bytes& content, std::string* reason) {
  OutputFile output;
  if (!OpenOutputFile(target, stdout, &output, reason)) return false;
  errno = 0;
  if (!content.empty() &&
      std::fwrite(content.data(), 1, content.size(), output.stream) != content.size()) {
    *reason = WriteFailureReason(errno);
    AbandonOutputFile(&output);
    return false;
  }
  return FinishOutputFile(&output, reason);
}

int OutputFailure(const char* tool, const std::string& name, const std::string& reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s: cannot write: %s\n", tool, name.c_str(), reason.c_str());
  return 1;
}
