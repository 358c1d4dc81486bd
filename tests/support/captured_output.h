// What the process writes to standard output or standard error while a piece
// of a test runs: printf's lines, the console message boxes, libraries' own
// warnings, all taken at the stream's file descriptor. The two streams can be
// captured at the same time, each by one capture at a time.
#ifndef POMREL_TESTS_SUPPORT_CAPTURED_OUTPUT_H
#define POMREL_TESTS_SUPPORT_CAPTURED_OUTPUT_H

#include <stdio.h>

#include <string>
#include <utility>

#include <gtest/gtest.h>

enum class OutputStream { kStdout, kStderr };

// Captures the stream from construction until Take, which gives back what
// was written; what is not taken is dropped when the capture goes, so that
// a case that stops early still gets its stream back.
class CapturedOutput {
 public:
  explicit CapturedOutput(OutputStream stream) : stream_(stream) {
    if (stream_ == OutputStream::kStdout) {
      testing::internal::CaptureStdout();
    } else {
      testing::internal::CaptureStderr();
    }
  }
  ~CapturedOutput() { Take(); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Ends the capture; taken again, it gives nothing.
  std::string Take() {
    if (taken_) return std::string();
    taken_ = true;
    fflush(nullptr);
    return stream_ == OutputStream::kStdout ? testing::internal::GetCapturedStdout()
                                            : testing::internal::GetCapturedStderr();
  }

 private:
  OutputStream stream_;
  bool taken_ = false;
};

// Runs work() and returns what it wrote to standard output, or to standard
// error.
template <typename Work>
std::string StdoutOf(Work&& work) {
  CapturedOutput capture(OutputStream::kStdout);
  std::forward<Work>(work)();
  return capture.Take();
}

template <typename Work>
std::string StderrOf(Work&& work) {
  CapturedOutput capture(OutputStream::kStderr);
  std::forward<Work>(work)();
  return capture.Take();
}

#endif
