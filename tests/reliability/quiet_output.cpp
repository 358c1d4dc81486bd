/*
 * Points descriptors 1 and 2 at /dev/null for an object's lifetime, keeping duplicates of the
 * originals that the destructor puts back.
 */
#include "quiet_output.h"

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

// Present only in sanitizer builds.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

QuietOutput::QuietOutput() {
  fflush(stdout);
  fflush(stderr);
  savedStdout_ = dup(1);
  savedStderr_ = dup(2);
  if (__sanitizer_set_report_fd != nullptr) {
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(savedStderr_)));
  }
  int sink = open("/dev/null", O_WRONLY);
  dup2(sink, 1);
  dup2(sink, 2);
  close(sink);
}

QuietOutput::~QuietOutput() {
  // Text still buffered must drain into the sink before the descriptors come back, or it would
  // appear in the test's own output.
  fflush(stdout);
  fflush(stderr);
  dup2(savedStdout_, 1);
  dup2(savedStderr_, 2);
  if (__sanitizer_set_report_fd != nullptr) {
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(2)));
  }
  close(savedStdout_);
  close(savedStderr_);
}
