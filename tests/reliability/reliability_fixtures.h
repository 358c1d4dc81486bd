// The small files the reliability sweeps cut and change byte by byte, and
// that seed the fuzz harnesses: the loader's and the audio tests' fixtures.
#ifndef POMREL_TESTS_RELIABILITY_FIXTURES_H
#define POMREL_TESTS_RELIABILITY_FIXTURES_H

#include <string>
#include <vector>

#include "file_bytes.h"

struct NamedFile {
  std::string name;  // with the extension that says what it holds
  Bytes content;
};

// Pictures of every kind the decoders take, each a few hundred bytes.
std::vector<NamedFile> PictureFixtures();

// Short modules of the audio tests.
std::vector<NamedFile> ModuleFixtures();

// Every file of a folder of the shared test data (no subfolders), by name.
std::vector<NamedFile> TestDataFiles(const std::string& folder);

#endif
