#include "recognisable.h"

#include <string.h>

// TGA is recognised by its footer; the header's first bytes must not pass
// one of the earlier tests (BMP, JPEG, PNG).
void MakeRecognisable(std::vector<unsigned char>* file) {
  static const char kFooter[26] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
  if (file->size() >= 2 && (*file)[0] == 'B' && (*file)[1] == 'M') (*file)[0] = 0;
  if (file->size() >= 10 && memcmp(file->data() + 6, "JFIF", 4) == 0) (*file)[6] = 0;
  if (!file->empty() && (*file)[0] == 0x89) (*file)[0] = 0;
  file->insert(file->end(), kFooter, kFooter + sizeof kFooter);
}
