/*
 * Chooses the prefix lengths and replacement bytes that the sweeps try, and joins the problems
 * they collect into a report of limited length.
 */
#include "sweep_cases.h"

std::vector<size_t> CutPoints(size_t size) {
  std::vector<size_t> cuts;
  if (size < kSmallFile) {
    for (size_t length = 0; length < size; ++length) cuts.push_back(length);
    return cuts;
  }
  const size_t kHeaderCuts = 256;
  const size_t kSpreadCuts = 300;
  for (size_t length = 0; length < kHeaderCuts; ++length) cuts.push_back(length);
  // The + 1 keeps the step above zero and the spread within 300 cuts: size 4096 gives 3840 / 300 +
  // 1 = 13, hence 296 cuts.
  size_t step = (size - kHeaderCuts) / kSpreadCuts + 1;
  for (size_t length = kHeaderCuts; length < size; length += step) cuts.push_back(length);
  cuts.push_back(size - 1);
  return cuts;
}

std::vector<unsigned char> ChangedValues(unsigned char original) {
  return {(unsigned char)(original ^ 0xFF), (unsigned char)(original ^ 0x01)};
}

std::string SweepProblems::Report() const {
  const size_t kShown = 20;
  std::string report;
  for (size_t i = 0; i < problems_.size() && i < kShown; ++i) report += problems_[i] + "\n";
  if (problems_.size() > kShown) {
    report += "... and " + std::to_string(problems_.size() - kShown) + " more\n";
  }
  return report;
}
