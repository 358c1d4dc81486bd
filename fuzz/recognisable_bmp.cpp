/*
 * Forces the first two bytes to "BM", zero-extending shorter input.
 */
#include "recognisable.h"

void MakeRecognisable(std::vector<unsigned char>* file) {
  if (file->size() < 2) file->resize(2);
  (*file)[0] = 'B';
  (*file)[1] = 'M';
}
