/*
 * Reads and writes whole files through C streams. Replacing and appending share PutFileBytes and
 * differ only in the open mode.
 */
#include "file_bytes.h"

#include <cstdio>

Bytes ReadFileBytes(const std::string& path, bool* ok, size_t most) {
  Bytes content;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (ok != nullptr) *ok = file != nullptr;
  if (file == nullptr) return content;
  // A regular file's size is known up front; a pipe's is not, so it is read to its end either way.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    // The size only reserves memory; the loop below decides how much is read.
    if (size > 0) content.reserve((size_t)size);
    std::rewind(file);
  }
  unsigned char chunk[65536];
  size_t got;
  // The limit is checked between chunks, so the result can pass most by up to 65536 bytes.
  while (content.size() <= most && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    content.insert(content.end(), chunk, chunk + got);
  if (ok != nullptr && std::ferror(file)) *ok = false;
  std::fclose(file);
  return content;
}

static bool PutFileBytes(const std::string& path, const Bytes& content, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) return false;
  bool written =
      content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // fclose comes first so that the file is closed even after a short write; it also flushes
  // buffered bytes, which can still fail.
  return std::fclose(file) == 0 && written;
}

bool WriteFileBytes(const std::string& path, const Bytes& content) {
  return PutFileBytes(path, content, "wb");
}

bool AppendFileBytes(const std::string& path, const Bytes& content) {
  return PutFileBytes(path, content, "ab");
}
