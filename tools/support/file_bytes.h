// Whole files as bytes.
#ifndef POMREL_TESTS_SUPPORT_FILE_BYTES_H
#define POMREL_TESTS_SUPPORT_FILE_BYTES_H

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// The file's whole content; empty when it cannot be read (ok, when given,
// tells the two apart).
Bytes ReadFileBytes(const std::string& path, bool* ok = nullptr);

// Replaces the file's content; false when it cannot be written whole.
bool WriteFileBytes(const std::string& path, const Bytes& content);

// Adds to the end of the file; false when it cannot be written whole.
bool AppendFileBytes(const std::string& path, const Bytes& content);

#endif
