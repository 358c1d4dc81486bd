// make-module OUTPUT: writes the presentation's tune as an Impulse Tracker module.
#include <cstdio>
#include <exception>

#include "it_writer.h"
#include "velko_tune.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-module OUTPUT\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = WriteItModule(ComposeVelkoTune());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-module: %s\n", error.what());
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "make-module: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
