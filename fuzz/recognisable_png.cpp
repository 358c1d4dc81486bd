#include "recognisable.h"

#include <string.h>

void MakeRecognisable(std::vector<unsigned char>* file) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file->size() < 8) file->resize(8);
  memcpy(file->data(), kSignature, sizeof kSignature);
  // Not "JFIF" at bytes 6 to 9, which would be taken for a JPEG first.
  if (file->size() >= 10 && memcmp(file->data() + 6, "JFIF", 4) == 0) (*file)[8] = 0;
}
