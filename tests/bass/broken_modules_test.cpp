// Damaged modules: each is refused with code 41 or loads and plays, never crashes.
#include <bass.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio_environment.h"
#include "test_modules.h"

namespace {

const char* const kBrokenModules[] = {
    "load_it_truncated_header.it",
    "load_it_truncated_pattern.it",
    "load_it_invalid_compressed.it",
    "play_it_truncated_sample.it",
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

TEST(BrokenModulesTest, AreRefusedWithFileFormOrPlay) {
  ResetAudioLibrary();
  std::string directory = MakeTempDirectory();
  UseDiskAudio(directory + "/capture.raw");
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));

  // Every damaged file, and every prefix of it cut at a few places, from file and from memory.
  int loaded = 0;
  for (const char* name : kBrokenModules) {
    std::string path = std::string(POMREL_TEST_MODULES) + "/" + name;
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty()) << path;
    std::vector<DWORD> lengths = {0};
    for (size_t cut : {size_t(4), size_t(100), size_t(192), bytes.size() / 2, bytes.size() - 1}) {
      if (cut > 0 && cut < bytes.size()) lengths.push_back(static_cast<DWORD>(cut));
    }
    for (DWORD length : lengths) {
      SCOPED_TRACE(std::string(name) + " length " + std::to_string(length));
      HMUSIC fromFile = BASS_MusicLoad(FALSE, path.c_str(), 0, length, BASS_MUSIC_LOOP, 0);
      if (fromFile == 0) {
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
      } else {
        EXPECT_TRUE(BASS_ChannelPlay(fromFile, FALSE));
        ++loaded;
      }
      DWORD memoryLength = length != 0 ? length : static_cast<DWORD>(bytes.size());
      HMUSIC fromMemory = BASS_MusicLoad(TRUE, bytes.data(), 0, memoryLength, BASS_MUSIC_LOOP, 0);
      EXPECT_EQ(fromMemory == 0, fromFile == 0);
      if (fromMemory == 0) {
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
      } else {
        EXPECT_TRUE(BASS_ChannelPlay(fromMemory, FALSE));
      }
    }
  }
  // Whatever loaded is mixed together for a while.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  BassTestingShutdown();
  EXPECT_GT(loaded, 0);
  EXPECT_GT(ReadCapture(directory + "/capture.raw").Frames(), 0u);
  ResetAudioLibrary();
}

}  // namespace
