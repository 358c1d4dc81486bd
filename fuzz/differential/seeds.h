// Pictures the differential check makes itself, beside the corpus it is
// given: the kinds the suites lack (24-bit BMPs of every information header
// and of pixel offsets inside the headers, TGAs of both accepted types from
// every corner, JPEGs of one, three and four components, four with and
// without Adobe's marker).
#ifndef POMREL_FUZZ_DIFFERENTIAL_SEEDS_H
#define POMREL_FUZZ_DIFFERENTIAL_SEEDS_H

#include <string>
#include <vector>

#include "file_bytes.h"

struct Seed {
  std::string name;
  Bytes bytes;
};

std::vector<Seed> GeneratedSeeds();

#endif
