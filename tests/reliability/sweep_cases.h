// How the sweeps cut and change a file: every prefix of a small file, a few
// hundred of a large one; for small files also every single-byte change.
#ifndef POMREL_TESTS_RELIABILITY_SWEEP_CASES_H
#define POMREL_TESTS_RELIABILITY_SWEEP_CASES_H

#include <stddef.h>

#include <string>
#include <vector>

#include "reliability_fixtures.h"

// Files below this size are cut a byte at a time and changed byte by byte.
const size_t kSmallFile = 4096;

// Prefix lengths to try: 0 to size - 1 for small files; for large ones the
// first 256 lengths (the headers) and about 300 spread over the rest.
std::vector<size_t> CutPoints(size_t size);

// The values each byte is changed to: all bits flipped, and the lowest bit
// flipped (a size or count off by one).
std::vector<unsigned char> ChangedValues(unsigned char original);

// Calls tryFile(changed file, description) for every single-byte change of a
// small file.
template <typename TryFile>
void ChangeEveryByte(const NamedFile& file, TryFile tryFile) {
  if (file.content.size() >= kSmallFile) return;
  Bytes changed = file.content;
  for (size_t i = 0; i < changed.size(); ++i) {
    unsigned char original = changed[i];
    for (unsigned char value : ChangedValues(original)) {
      changed[i] = value;
      tryFile(changed,
              file.name + " with byte " + std::to_string(i) + " set to " + std::to_string(value));
    }
    changed[i] = original;
  }
}

// What a sweep found wrong, for its report.
class SweepProblems {
 public:
  void Add(const std::string& what, const std::string& problem) {
    problems_.push_back(what + ": " + problem);
  }
  // The first twenty, and how many more there are.
  std::string Report() const;
  bool Clean() const { return problems_.empty(); }

 private:
  std::vector<std::string> problems_;
};

#endif
