// Sends standard output and standard error to a scratch file while a sweep
// runs its many decodes, whose log lines and library warnings would bury
// the test's own output. Sanitizer reports still reach the real stderr.
#ifndef POMREL_TESTS_RELIABILITY_QUIET_OUTPUT_H
#define POMREL_TESTS_RELIABILITY_QUIET_OUTPUT_H

class QuietOutput {
 public:
  QuietOutput();
  ~QuietOutput();
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  int savedStdout_;
  int savedStderr_;
};

#endif
