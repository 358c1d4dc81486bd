// The audio library's five operations and their error codes.
#include <bass.h>
#include <bass_output_failure.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio_environment.h"
#include "test_modules.h"

namespace {

// Gives each test an uninitialised library, an empty directory of its own and the dummy driver.
// The library's state is global to the process, so it is reset on both sides of a test.
class BassApiTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAudioLibrary();
    directory = MakeTempDirectory();
    // The driver name is only an environment variable until BASS_Init opens a device, so a test
    // can still replace it before that call.
    UseDummyAudio();
  }
  void TearDown() override { ResetAudioLibrary(); }

  std::string Path(const std::string& name) const { return directory + "/" + name; }

  std::string directory;
};

TEST_F(BassApiTest, ReportsVersionTwoPointOne) {
  // The major number is in the low word and the minor in the high word: 0x00010002 is 2 and 1. The
  // fixture has just set the version to 0, which therefore selects this default.
  EXPECT_EQ(BASS_GetVersion(), 0x00010002u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
}

TEST_F(BassApiTest, InitOpensTheDefaultDeviceAndAcceptsItAgain) {
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  // Even when the driver would now fail: the open device is kept, not reopened.
  UseMissingAudioDriver();
  EXPECT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
}

// The failure is kept in the output's own words, for tools to show.
TEST_F(BassApiTest, InitFailsWhenTheDeviceCannotBeOpened) {
  UseMissingAudioDriver();
  EXPECT_FALSE(BASS_Init(1, 44100, 0, NULL, NULL));
  EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
  EXPECT_STREQ(BassOutputFailure(), "Audio target 'nonexistent' not available");
  // Nothing was initialised by the failed call.
  EXPECT_EQ(BASS_MusicLoad(FALSE, Path("any.it").c_str(), 0, 0, 0, 0), 0u);
  // any.it was never created, yet the code is not BASS_ERROR_FILEOPEN: the missing initialisation
  // is reported before the file is looked at.
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

TEST_F(BassApiTest, InitRejectsADeviceThatDoesNotExist) {
  EXPECT_FALSE(BASS_Init(7, 44100, 0, NULL, NULL));
  EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
}

// One way for BASS_MusicLoad to fail. A null fileName stands for a path that is never created; a
// fileName with null content names something already there, either tone.it or the directory
// itself.
struct LoadFailure {
  const char* name;
  int initDevice;  // -2: no BASS_Init at all
  bool fromMemory;
  const char* fileName;  // created with `content` unless null
  const char* content;
  DWORD offset;
  DWORD length;
  int code;
};

// A length of 0 means the rest of the file when loading from a path, but is an illegal parameter
// when loading from memory. Offset 4 starts reading behind the module's leading signature, so a
// good file is refused as a bad format.
const LoadFailure kLoadFailures[] = {
    {"before init", -2, false, "tone.it", nullptr, 0, 0, BASS_ERROR_INIT},
    {"no sound device", 0, false, "tone.it", nullptr, 0, 0, BASS_ERROR_NOTAVAIL},
    {"missing file", 1, false, nullptr, nullptr, 0, 0, BASS_ERROR_FILEOPEN},
    {"directory", 1, false, ".", nullptr, 0, 0, BASS_ERROR_FILEOPEN},
    {"text file", 1, false, "notes.it", "these are not the notes you are looking for\n", 0, 0,
     BASS_ERROR_FILEFORM},
    {"empty file", 1, false, "empty.it", "", 0, 0, BASS_ERROR_FILEFORM},
    {"offset past the end", 1, false, "tone.it", nullptr, 1u << 20, 0, BASS_ERROR_FILEFORM},
    {"offset into the module", 1, false, "tone.it", nullptr, 4, 0, BASS_ERROR_FILEFORM},
    {"memory without length", 1, true, nullptr, nullptr, 0, 0, BASS_ERROR_ILLPARAM},
};

// GoogleTest finds this by argument type, so it must stay in the struct's namespace; without it a
// failing case would be printed as raw bytes.
void PrintTo(const LoadFailure& failure, std::ostream* out) { *out << failure.name; }

class BassLoadFailureTest : public BassApiTest, public testing::WithParamInterface<LoadFailure> {};

TEST_P(BassLoadFailureTest, FailsWithItsCode) {
  const LoadFailure& failure = GetParam();
  // Written for every case, so the rows that name tone.it fail for their own reason and not
  // because the file is absent.
  WriteFile(Path("tone.it"), LongToneModule());
  std::string file = failure.fileName != nullptr ? Path(failure.fileName) : Path("missing.it");
  if (failure.fileName != nullptr && failure.content != nullptr)
    WriteFile(file, std::string(failure.content));
  // The "no sound" device opens nothing, so it starts even without a driver.
  if (failure.initDevice == 0) UseMissingAudioDriver();
  if (failure.initDevice != -2) {
    ASSERT_TRUE(BASS_Init(failure.initDevice, 44100, 0, NULL, NULL));
  }

  std::vector<uint8_t> module = LongToneModule();
  // Both module and file outlive the load call, so the pointer stays valid whichever one is
  // chosen.
  const void* source = failure.fromMemory ? static_cast<const void*>(module.data()) : file.c_str();
  EXPECT_EQ(BASS_MusicLoad(failure.fromMemory, source, failure.offset, failure.length,
                           BASS_MUSIC_LOOP, 0),
            0u);
  EXPECT_EQ(BASS_ErrorGetCode(), failure.code);
}

INSTANTIATE_TEST_SUITE_P(Cases, BassLoadFailureTest, testing::ValuesIn(kLoadFailures),
                         [](const testing::TestParamInfo<LoadFailure>& info) {
                           // Test names may hold only letters, digits and underscores, so "missing
                           // file" becomes "missing_file". The names must also stay distinct after
                           // this.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

TEST_F(BassApiTest, LoadsFromFileAndFromMemoryWithOffsetAndLength) {
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  std::vector<uint8_t> module = LongToneModule();
  // The module inside a larger file, with bytes before and after it.
  std::vector<uint8_t> wrapped(100 + module.size() + 50, 0xEE);
  std::copy(module.begin(), module.end(), wrapped.begin() + 100);
  WriteFile(Path("tone.it"), module);
  WriteFile(Path("wrapped.bin"), wrapped);
  const DWORD size = static_cast<DWORD>(module.size());

  // A set drops duplicates, so five loads leave five entries only if each got a handle of its own.
  std::set<HMUSIC> handles;
  auto expectLoaded = [&](HMUSIC handle) {
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
    handles.insert(handle);
  };
  expectLoaded(BASS_MusicLoad(FALSE, Path("tone.it").c_str(), 0, 0, BASS_MUSIC_LOOP, 0));
  expectLoaded(BASS_MusicLoad(FALSE, Path("tone.it").c_str(), 0, size, 0, 0));
  // The offset skips the 100 filler bytes in front, and the explicit size keeps the 50 behind out
  // of the module.
  expectLoaded(BASS_MusicLoad(FALSE, Path("wrapped.bin").c_str(), 100, size, BASS_MUSIC_LOOP, 0));
  expectLoaded(BASS_MusicLoad(TRUE, module.data(), 0, size, BASS_MUSIC_LOOP, 0));
  expectLoaded(BASS_MusicLoad(TRUE, wrapped.data(), 100, size, 0, 0));
  EXPECT_EQ(handles.size(), 5u);
  EXPECT_EQ(handles.count(0), 0u);
}

TEST_F(BassApiTest, ChannelPlayTakesOnlyLoadedHandles) {
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  std::vector<uint8_t> module = LongToneModule();
  HMUSIC music = BASS_MusicLoad(TRUE, module.data(), 0, static_cast<DWORD>(module.size()), 0, 0);
  ASSERT_NE(music, 0u);
  // Only one module has been loaded, so the next number up is a handle that was not given out.
  EXPECT_FALSE(BASS_ChannelPlay(music + 1, FALSE));
  EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
  EXPECT_FALSE(BASS_ChannelPlay(0, FALSE));
  EXPECT_TRUE(BASS_ChannelPlay(music, FALSE));
  // The two refused calls before left an error behind; a successful call sets the code back to
  // BASS_OK.
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  EXPECT_TRUE(BASS_ChannelPlay(music, TRUE));
}

TEST_F(BassApiTest, ErrorCodeBelongsToTheCallingThread) {
  EXPECT_EQ(BASS_MusicLoad(FALSE, Path("missing.it").c_str(), 0, 0, 0, 0), 0u);
  ASSERT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  // Differs from BASS_OK, so the check below cannot pass unless the thread really stored its code.
  int otherThreadCode = -100;
  std::thread other([&] {
    otherThreadCode = BASS_ErrorGetCode();
    // A successful call on the other thread must not clear the error still pending on this one.
    BASS_GetVersion();
  });
  other.join();
  EXPECT_EQ(otherThreadCode, BASS_OK);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

TEST_F(BassApiTest, ShutdownSeamForgetsInitAndHandles) {
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  std::vector<uint8_t> module = LongToneModule();
  HMUSIC music = BASS_MusicLoad(TRUE, module.data(), 0, static_cast<DWORD>(module.size()), 0, 0);
  ASSERT_NE(music, 0u);
  BassTestingShutdown();
  EXPECT_FALSE(BASS_ChannelPlay(music, FALSE));
  // The same arguments loaded a moment ago, so the shutdown alone explains this failure.
  EXPECT_EQ(BASS_MusicLoad(TRUE, module.data(), 0, static_cast<DWORD>(module.size()), 0, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

}  // namespace
