// Whole files as bytes.
#ifndef POMREL_TESTS_SUPPORT_FILE_BYTES_H
#define POMREL_TESTS_SUPPORT_FILE_BYTES_H

#include <stdint.h>

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// The file's whole content; empty when it cannot be read (ok, when given,
// tells the two apart). Reading stops once more than `most` bytes are in,
// so that a content longer than most is one too long (a pipe from
// /dev/zero has no end).
Bytes ReadFileBytes(const std::string& path, bool* ok = nullptr, size_t most = SIZE_MAX);

// Replaces the file's content; false when it cannot be written whole.
bool WriteFileBytes(const std::string& path, const Bytes& content);

// Adds to the end of the file; false when it cannot be written whole.
bool AppendFileBytes(const std::string& path, const Bytes& content);

#endif
