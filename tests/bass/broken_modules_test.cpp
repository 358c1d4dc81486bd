// Damaged modules: each is refused with code 41 or loads and plays, never
// crashes; one that loads is named with what its file lacks.
#include <bass.h>
#include <bass_load_warnings.h>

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

// The warnings of the latest load, one string each.
std::vector<std::string> LoadWarnings() {
  std::vector<std::string> warnings;
  for (DWORD i = 0; const char* warning = BassMusicLoadWarning(i); ++i) warnings.push_back(warning);
  return warnings;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

// A module file cut short loads, and the library says what of it is missing:
// how far the file goes, how far its headers say it goes, and which of its
// parts lie beyond. A whole file gets no warning, and each load forgets the
// warnings of the one before. Only a program that asked is told: the
// presentation's loads do not look for damage.
TEST(BrokenModulesTest, ALoadedModuleIsNamedWithWhatItsFileLacks) {
  ResetAudioLibrary();
  UseDummyAudio();
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  BassKeepMusicLoadWarnings(TRUE);
  const std::string modules = std::string(POMREL_TEST_MODULES) + "/";
  const std::vector<uint8_t> velko = ReadBytes(POMREL_PRESENTATION_MODULE);
  const std::vector<uint8_t> symmetriad = ReadBytes(modules + "4th_Symmetriad.it");
  ASSERT_FALSE(velko.empty());
  const std::string velkoSize = std::to_string(velko.size());
  const struct {
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> warnings;
  } cases[] = {
      {"VELKO.IT", velko, {}},
      {"VELKO.IT cut to 3000 bytes",
       Cut(velko, 3000),
       {"the file ends after 3000 of the " + velkoSize +
        " bytes its headers describe: 6 of 6 samples are cut short or missing"}},
      {"VELKO.IT without its last byte",
       Cut(velko, velko.size() - 1),
       {"the file ends after " + std::to_string(velko.size() - 1) + " of the " + velkoSize +
        " bytes its headers describe: 1 of 6 samples are cut short or missing"}},
      {"4th_Symmetriad.it, compressed samples", symmetriad, {}},
      // A compressed sample's length is known only from its blocks, and the
      // blocks past the end are not there.
      {"4th_Symmetriad.it cut in half",
       Cut(symmetriad, symmetriad.size() / 2),
       {"the file ends after " + std::to_string(symmetriad.size() / 2) +
        " bytes, before the end of what its headers describe: 17 of 26 samples and 30 of 32 "
        "patterns are cut short or missing"}},
      {"play_it_truncated_sample.it",
       ReadBytes(modules + "play_it_truncated_sample.it"),
       {"the file ends after 1230 of the 10840 bytes its headers describe: 1 of 1 samples are cut "
        "short or missing"}},
      {"load_it_invalid_compressed.it",
       ReadBytes(modules + "load_it_invalid_compressed.it"),
       {"the file ends after 2116 of the 16601 bytes its headers describe: 1 of 1 samples and 1 "
        "of 1 patterns are cut short or missing"}},
      {"SlideDelay.it", ReadBytes(modules + "SlideDelay.it"), {}},
      {"storlek_24.it", ReadBytes(modules + "storlek_24.it"), {}},
      {"dontyou.xm", ReadBytes(modules + "dontyou.xm"), {}},
      {"inside_out.s3m", ReadBytes(modules + "inside_out.s3m"), {}},
      {"crystals.mod", ReadBytes(modules + "crystals.mod"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    HMUSIC music = BASS_MusicLoad(TRUE, c.bytes.data(), 0, static_cast<DWORD>(c.bytes.size()),
                                  BASS_MUSIC_LOOP, 0);
    ASSERT_NE(music, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(LoadWarnings(), c.warnings);
  }
  // A load that fails has no warnings either.
  ASSERT_EQ(BASS_MusicLoad(TRUE, velko.data(), 0, 100, BASS_MUSIC_LOOP, 0), 0u);
  EXPECT_EQ(LoadWarnings(), std::vector<std::string>());
  // Nor has a load once the program no longer asks, damaged as the file is.
  BassKeepMusicLoadWarnings(FALSE);
  const std::vector<uint8_t> cut = Cut(velko, 3000);
  ASSERT_NE(BASS_MusicLoad(TRUE, cut.data(), 0, static_cast<DWORD>(cut.size()), BASS_MUSIC_LOOP, 0),
            0u);
  EXPECT_EQ(LoadWarnings(), std::vector<std::string>());
  ResetAudioLibrary();
}

}  // namespace
