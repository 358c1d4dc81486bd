// write-fixtures DIR: writes the reliability fixtures into DIR/pictures/ and
// DIR/modules/, one file each (the fuzz harnesses' seeds).
#include <stdio.h>
#include <sys/stat.h>

#include <string>

#include "reliability_fixtures.h"

static bool WriteAll(const std::string& folder, const std::vector<NamedFile>& files) {
  mkdir(folder.c_str(), 0755);
  for (const NamedFile& file : files) {
    std::string path = folder + "/" + file.name;
    if (!WriteFileBytes(path, file.content)) {
      perror(path.c_str());
      return false;
    }
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: write-fixtures DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  bool written = WriteAll(dir + "/pictures", PictureFixtures()) &&
                 WriteAll(dir + "/modules", ModuleFixtures());
  return written ? 0 : 1;
}
