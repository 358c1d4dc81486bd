#include "recognisable.h"

#include <string.h>

// Bytes 6 to 9 carry "JFIF"; the first two are left to the input, so that
// both JPEG files and files that only look like one are tried.
void MakeRecognisable(std::vector<unsigned char>* file) {
  if (file->size() < 10) file->resize(10);
  memcpy(file->data() + 6, "JFIF", 4);
  // Not "BM", which would be taken for a BMP first.
  if ((*file)[0] == 'B' && (*file)[1] == 'M') (*file)[0] = 0xFF;
}
