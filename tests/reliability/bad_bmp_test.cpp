// The bad files of the BMP Suite: each is taken for a BMP and rejected with
// the decoder's line for its fault, and no picture is left behind.
#include <ctype.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image_loader.h"
#include "loader_fixtures.h"
#include "reliability_fixtures.h"

namespace {

const std::string kBadFiles = std::string(POMREL_TESTDATA_DIR) + "/bmp/b/";

struct BadBmp {
  const char* file;
  const char* rejection;  // the decoder's second line
};

// Shared by the rows whose second log line reports one bit per pixel without compression.
const char kOneBit[] = "(bmp) format not supported, bpp: 1, compression: 0\n";

// Rows must stand in the order TestDataFiles lists the folder, since TableCoversEveryFile compares
// the two lists element by element.
const BadBmp kBadBmps[] = {
    {"badbitcount.bmp", "(bmp) format not supported, bpp: 30000, compression: 0\n"},
    {"badbitssize.bmp", kOneBit},
    {"baddens1.bmp", kOneBit},
    {"baddens2.bmp", kOneBit},
    {"badfilesize.bmp", kOneBit},
    {"badheadersize.bmp", kOneBit},
    {"badpalettesize.bmp", "(bmp) format not supported, bpp: 8, compression: 0\n"},
    {"badplanes.bmp", kOneBit},
    {"badrle.bmp", "(bmp) format not supported, bpp: 8, compression: 1\n"},
    {"badrle4.bmp", "(bmp) format not supported, bpp: 4, compression: 2\n"},
    {"badrle4bis.bmp", "(bmp) format not supported, bpp: 4, compression: 2\n"},
    {"badrle4ter.bmp", "(bmp) format not supported, bpp: 4, compression: 2\n"},
    {"badrlebis.bmp", "(bmp) format not supported, bpp: 8, compression: 1\n"},
    {"badrleter.bmp", "(bmp) format not supported, bpp: 8, compression: 1\n"},
    {"badwidth.bmp", kOneBit},
    {"pal8badindex.bmp", "(bmp) format not supported, bpp: 8, compression: 0\n"},
    {"reallybig.bmp",
     "(bmp) picture too large: width: 3000000, height: 2000000, largest texture: 16384\n"},
    {"rgb16-880.bmp", "(bmp) format not supported, bpp: 16, compression: 3\n"},
    {"rletopdown.bmp", "(bmp) format not supported, bpp: 8, compression: 1\n"},
    {"shortfile.bmp", kOneBit},
};

class BadBmpSuite : public testing::TestWithParam<BadBmp> {};

// The log must be one header line followed by exactly the expected rejection. The header differs
// from file to file, so only its "(bmp) " prefix is checked, while an extra line after the
// rejection fails the test.
TEST_P(BadBmpSuite, IsRejectedWithItsLine) {
  ImageLoader loader;
  bool recognised = false;
  std::string log = ReadCapturingLog(&loader, (kBadFiles + GetParam().file).c_str(), &recognised);
  EXPECT_TRUE(recognised);
  size_t headerLineEnd = log.find('\n');
  // Stops here when there is no newline: npos + 1 wraps to 0, and the comparison below would then
  // take the whole log for the rejection.
  ASSERT_NE(headerLineEnd, std::string::npos) << log;
  EXPECT_EQ(log.substr(0, 6), "(bmp) ");
  EXPECT_EQ(log.substr(headerLineEnd + 1), GetParam().rejection);
  EXPECT_EQ(loader.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, BadBmpSuite, testing::ValuesIn(kBadBmps),
                         [](const testing::TestParamInfo<BadBmp>& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "badrle.bmp" becomes "badrle_bmp". The cast keeps a
                           // negative char away from isalnum, which is undefined for it.
                           std::string name = info.param.file;
                           for (char& c : name) {
                             if (!isalnum((unsigned char)c)) c = '_';
                           }
                           return name;
                         });

// Fails when a file is added to the folder without a row, or when a row names a file that is gone.
TEST(BadBmpSuite, TableCoversEveryFile) {
  std::vector<std::string> listed;
  for (const BadBmp& bad : kBadBmps) listed.push_back(bad.file);
  std::vector<std::string> present;
  for (const NamedFile& file : TestDataFiles(kBadFiles)) present.push_back(file.name);
  EXPECT_EQ(present, listed);
}

}  // namespace
