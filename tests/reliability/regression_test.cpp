// What the fuzzers found, kept as files: each now yields a defined result
// with the decoder's line for it. (The sweeps also cut and change them.)
#include <ctype.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image_loader.h"
#include "loader_fixtures.h"
#include "reliability_fixtures.h"

namespace {

const std::string kRegressions = POMREL_REGRESSIONS_DIR;

struct Finding {
  const char* file;  // under regressions/
  const char* line;  // the line the decoder ends with
};

// Small headers that asked for gigabytes, or for seconds of work on nothing.
const Finding kFindings[] = {
    // Deep top-left pictures under the size cap, once flipped row by row in full.
    {"tga/slow_top_left_10291x13505_47bpp.tga", "(tga) width: 10291, height: 13505, bpp: 47\n"},
    {"tga/timeout_top_left_12084x13502_54bpp.tga", "(tga) width: 12084, height: 13502, bpp: 54\n"},
    {"tga/timeout_top_left_13505x11814_51bpp.tga", "(tga) width: 13505, height: 11814, bpp: 51\n"},
    {"tga/footer_only_3_gib.tga",
     "(tga) picture too large: width: 18774, height: 18771, largest texture: 16384\n"},
    {"jpeg/oom_12841x63747.jpg",
     "(jpeg) picture too large: width: 12841, height: 63747, largest texture: 16384\n"},
    {"jpeg/oom_32270x32260.jpg",
     "(jpeg) picture too large: width: 32270, height: 32260, largest texture: 16384\n"},
    {"jpeg/oom_65321x11011.jpg",
     "(jpeg) picture too large: width: 65321, height: 11011, largest texture: 16384\n"},
    {"jpeg/timeout_10240x65477.jpg",
     "(jpeg) picture too large: width: 10240, height: 65477, largest texture: 16384\n"},
    {"jpeg/timeout_10496x65283.jpg",
     "(jpeg) picture too large: width: 10496, height: 65283, largest texture: 16384\n"},
    {"jpeg/timeout_63784x1023.jpg",
     "(jpeg) picture too large: width: 63784, height: 1023, largest texture: 16384\n"},
    {"jpeg/timeout_65280x10499.jpg",
     "(jpeg) picture too large: width: 65280, height: 10499, largest texture: 16384\n"},
    {"jpeg/timeout_65321x4097.jpg",
     "(jpeg) picture too large: width: 65321, height: 4097, largest texture: 16384\n"},
};

class FuzzFinding : public testing::TestWithParam<Finding> {};

TEST_P(FuzzFinding, UploadsNothingAndEndsWithTheDecodersLine) {
  ImageLoader loader;
  bool recognised = false;
  std::string path = kRegressions + "/" + GetParam().file;
  std::string log = ReadCapturingLog(&loader, path.c_str(), &recognised);
  EXPECT_TRUE(recognised);
  std::string line = GetParam().line;
  ASSERT_GE(log.size(), line.size()) << log;
  EXPECT_EQ(log.substr(log.size() - line.size()), line) << log;
  EXPECT_FALSE(HoldsUploadablePicture(&loader));
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzFinding, testing::ValuesIn(kFindings),
                         [](const testing::TestParamInfo<Finding>& info) {
                           std::string name = info.param.file;
                           for (char& c : name) {
                             if (!isalnum((unsigned char)c)) c = '_';
                           }
                           return name;
                         });

TEST(FuzzFinding, TableCoversEveryKeptInput) {
  std::vector<std::string> kept;
  for (const char* folder : {"bmp", "jpeg", "module", "png", "tga"}) {
    for (const NamedFile& file : TestDataFiles(kRegressions + "/" + folder)) {
      kept.push_back(std::string(folder) + "/" + file.name);
    }
  }
  std::vector<std::string> listed;
  for (const Finding& finding : kFindings) listed.push_back(finding.file);
  std::sort(kept.begin(), kept.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(kept, listed);
}

}  // namespace

namespace {

// A progressive JPEG keeps every coefficient of the picture in libjpeg's
// memory; a small file that claims 16000 x 16000 would make libjpeg ask for
// about 1.5 GiB, which its memory limit turns into its fatal error.
TEST(JpegMemoryLimit, LargeProgressivePictureYieldsNoPicture) {
  Bytes file = PatternJpeg(6, 4, 3, true);
  size_t frame = 0;
  for (size_t i = 0; i + 9 < file.size() && frame == 0; ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC2) frame = i;
  }
  ASSERT_NE(frame, 0u);
  // The frame header's height and width, big-endian.
  file[frame + 5] = 16000 >> 8, file[frame + 6] = 16000 & 0xFF;
  file[frame + 7] = 16000 >> 8, file[frame + 8] = 16000 & 0xFF;
  TempFile temp(file);
  ImageLoader loader;
  std::string log;
  std::string errors = ReadCapturingErrors(&loader, temp.path(), &log);
  EXPECT_EQ(log, "(jpeg) width: 16000, height: 16000\n");
  EXPECT_NE(errors.find("Backing store not supported"), std::string::npos) << errors;
  EXPECT_EQ(loader.pixels, nullptr);
  EXPECT_EQ(loader.bitsPerPixel, 0);
}

}  // namespace
