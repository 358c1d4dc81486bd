// How the sweeps cut and change a file: every prefix of a small file, a few
// hundred of a large one; for small files also every single-byte change.
#ifndef POMREL_TESTS_RELIABILITY_SWEEP_CASES_H
#define POMREL_TESTS_RELIABILITY_SWEEP_CASES_H

#include <stddef.h>

#include <vector>

// Files below this size are cut a byte at a time and changed byte by byte.
const size_t kSmallFile = 4096;

// Prefix lengths to try: 0 to size - 1 for small files; for large ones the
// first 256 lengths (the headers) and about 300 spread over the rest.
std::vector<size_t> CutPoints(size_t size);

// The values each byte is changed to: all bits flipped, and the lowest bit
// flipped (a size or count off by one).
std::vector<unsigned char> ChangedValues(unsigned char original);

#endif
