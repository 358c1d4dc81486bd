// Small hostile files, made by the tests: each one is refused, or decoded or
// loaded as far as it honestly goes, and the loaders return at once (the
// test's timeout is the only clock here; scripts/bench measures the costs).
#include <bass.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_environment.h"
#include "captured_output.h"
#include "hostile_inputs.h"
#include "image_loader.h"
#include "loader_fixtures.h"

namespace {

const size_t kMegabyte = 1024 * 1024;

struct PictureCase {
  const char* name;
  std::function<Bytes()> make;
  const char* lastLine;   // what the decoder prints last
  const char* errorText;  // found in standard error, or empty
  bool uploadable;        // a picture that would reach a texture
};

class HostilePicture : public testing::TestWithParam<PictureCase> {};

TEST_P(HostilePicture, IsTakenAsFarAsItHonestlyGoes) {
  const PictureCase& c = GetParam();
  Bytes file = c.make();
  ASSERT_FALSE(file.empty());
  ImageLoader loader;
  CapturedOutput logCapture(OutputStream::kStdout);
  CapturedOutput errorCapture(OutputStream::kStderr);
  bool recognised = loader.ReadImageBytes(file.data(), file.size(), 0);
  std::string errors = errorCapture.Take();
  std::string log = logCapture.Take();
  EXPECT_TRUE(recognised);
  std::string line = c.lastLine;
  ASSERT_GE(log.size(), line.size()) << log;
  EXPECT_EQ(log.substr(log.size() - line.size()), line) << log;
  EXPECT_NE(errors.find(c.errorText), std::string::npos) << errors;
  EXPECT_EQ(HoldsUploadablePicture(&loader), c.uploadable);
}

const PictureCase kPictures[] = {
    {"JpegOfAThousandEmptyScans", [] { return JpegOfEmptyScans(1024, 1024, 1000); },
     "(jpeg) too many scans: more than 100\n", "", false},
    {"JpegOfAHundredEmptyScans", [] { return JpegOfEmptyScans(1024, 1024, 100); },
     "(jpeg) width: 1024, height: 1024\n", "", true},
    // Its coefficients (500 MiB) do not fit beside its picture (750 MiB).
    {"JpegOfOneEmptyScanAtTheLargestSize", [] { return JpegOfEmptyScans(16384, 16000, 1); },
     "(jpeg) width: 16384, height: 16000\n", "Backing store not supported", false},
    {"HonestProgressiveJpeg", [] { return ProgressiveGreyJpeg(1024, 768); },
     "(jpeg) width: 1024, height: 768\n", "", true},
    {"PngOfTwentyTextChunksOf7900000Bytes", [] { return PngWithTextChunks(20, 7900000); },
     "(png) width: 4, height: 4, bpp: 24\n", "", true},
    {"OneBitPalettePngAtTheLargestSize", [] { return OneBitPalettePng(16384); },
     "(png) width: 16384, height: 16384, bpp: 1\n", "", false},
};

INSTANTIATE_TEST_SUITE_P(Families, HostilePicture, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                           return std::string(info.param.name);
                         });

// A scratch folder with a name in it that leads to something other than a
// regular file.
class OddNames : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/pomrel-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    for (const std::string& path : made_) unlink(path.c_str());
    rmdir((folder_ + "/directory").c_str());
    rmdir(folder_.c_str());
  }
  // A FIFO with no writer, a link to /dev/zero, and a directory.
  std::vector<std::string> MakeOddNames() {
    std::string fifo = folder_ + "/fifo", zero = folder_ + "/zero",
                directory = folder_ + "/directory";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    EXPECT_EQ(mkdir(directory.c_str(), 0700), 0);
    made_.push_back(fifo);
    made_.push_back(zero);
    return {fifo, zero, directory};
  }
  std::string folder_;
  std::vector<std::string> made_;
};

// The name is refused at once, as a file that cannot be opened is: the
// console line and the box.
TEST_F(OddNames, PictureNamesThatAreNoRegularFileAreRefusedAsUnopenable) {
  for (const std::string& path : MakeOddNames()) {
    SCOPED_TRACE(path);
    ImageLoader loader;
    CapturedOutput logCapture(OutputStream::kStdout);
    CapturedOutput boxCapture(OutputStream::kStderr);
    bool recognised = loader.ReadImageFile(path.c_str(), 0);
    std::string boxes = boxCapture.Take();
    std::string log = logCapture.Take();
    EXPECT_FALSE(recognised);
    EXPECT_EQ(log, "(zolt) sorry, couldnt open " + path + "!\n");
    EXPECT_EQ(boxes, "(zolt) Load: Could not open file: " + path + "\n");
  }
}

class HostileModule : public testing::Test {
 protected:
  void SetUp() override {
    ResetAudioLibrary();
    UseDummyAudio();
    ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  }
  void TearDown() override { ResetAudioLibrary(); }
};

struct ModuleCase {
  const char* name;
  std::function<Bytes()> make;
  int code;  // BASS_OK: a handle that plays
};

// Each is loaded from memory and from a file, with the same result.
TEST_F(HostileModule, EachFamilyGivesItsResult) {
  const ModuleCase cases[] = {
      {"IT of 3999 entries sharing 1 MiB of samples",
       [] { return ItOfSharedSample(3999, kMegabyte); }, BASS_ERROR_MEM},
      {"IT of one entry of 1 MiB", [] { return ItOfSharedSample(1, kMegabyte); }, BASS_OK},
      {"S3M of 99 instruments sharing 8 MiB of samples",
       [] { return S3mOfSharedSample(99, 8 * kMegabyte); }, BASS_ERROR_MEM},
      {"S3M of one instrument of 1 MiB", [] { return S3mOfSharedSample(1, kMegabyte); }, BASS_OK},
      {"IT of 65534 orders of a 1024-row pattern", [] { return ItOfLongSong(65534, 1024); },
       BASS_OK},
  };
  std::string path = testing::TempDir() + "pomrel_hostile_" + std::to_string(getpid()) + ".it";
  for (const ModuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes module = c.make();
    ASSERT_TRUE(WriteFileBytes(path, module));
    HMUSIC fromMemory =
        BASS_MusicLoad(TRUE, module.data(), 0, (DWORD)module.size(), BASS_MUSIC_LOOP, 0);
    EXPECT_EQ(BASS_ErrorGetCode(), c.code);
    HMUSIC fromFile = BASS_MusicLoad(FALSE, path.c_str(), 0, 0, BASS_MUSIC_LOOP, 0);
    EXPECT_EQ(BASS_ErrorGetCode(), c.code);
    EXPECT_EQ(fromMemory != 0, c.code == BASS_OK);
    EXPECT_EQ(fromFile != 0, c.code == BASS_OK);
    if (fromFile != 0) {
      EXPECT_TRUE(BASS_ChannelPlay(fromFile, FALSE));
    }
  }
  unlink(path.c_str());
}

// A module file larger than the library reads is refused before it is read.
TEST_F(HostileModule, AFileLargerThanAModuleMayBeIsRefusedUnread) {
  std::string path = testing::TempDir() + "pomrel_large_" + std::to_string(getpid()) + ".it";
  int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 65 * (off_t)kMegabyte), 0);  // sparse: nothing is written
  close(fd);
  EXPECT_EQ(BASS_MusicLoad(FALSE, path.c_str(), 0, 0, BASS_MUSIC_LOOP, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_MEM);
  unlink(path.c_str());
}

class HostileModuleNames : public OddNames {
 protected:
  void SetUp() override {
    OddNames::SetUp();
    ResetAudioLibrary();
    UseDummyAudio();
    ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  }
  void TearDown() override {
    ResetAudioLibrary();
    OddNames::TearDown();
  }
};

TEST_F(HostileModuleNames, ModuleNamesThatAreNoRegularFileAreRefusedAsUnopenable) {
  for (const std::string& path : MakeOddNames()) {
    SCOPED_TRACE(path);
    EXPECT_EQ(BASS_MusicLoad(FALSE, path.c_str(), 0, 0, BASS_MUSIC_LOOP, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  }
}

}  // namespace
