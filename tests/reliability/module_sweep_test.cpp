// Every prefix and every single-byte change of the audio tests' modules and
// the public module files, through BASS_MusicLoad from memory: each yields a
// handle, which then mixes, or code 41.
#include <bass.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_environment.h"
#include "music.h"
#include "quiet_output.h"
#include "reliability_fixtures.h"
#include "sweep_cases.h"
#include "testing/bass_seams.h"

namespace {

const std::string kTestData = POMREL_TESTDATA_DIR;
const std::string kPresentation = POMREL_PRESENTATION_DIR;
const std::string kRegressions = POMREL_REGRESSIONS_DIR;
const size_t kMixedFrames = 4096;

class ModuleSweep {
 public:
  void Load(const Bytes& file, const std::string& what) {
    HMUSIC music = BASS_MusicLoad(TRUE, file.data(), 0, (DWORD)file.size(), BASS_MUSIC_LOOP, 0);
    int code = BASS_ErrorGetCode();
    // From memory a length of 0 is no module but a wrong argument.
    int expected = file.empty() ? BASS_ERROR_ILLPARAM : BASS_ERROR_FILEFORM;
    if (music == 0) {
      if (code != expected) Problem(what, "code " + std::to_string(code));
      return;
    }
    if (code != BASS_OK) Problem(what, "a handle with code " + std::to_string(code));
    if (!BASS_ChannelPlay(music, FALSE)) Problem(what, "the handle does not play");
    BassTestingMix(output_.data(), kMixedFrames);
    // The library keeps every module for the life of the process; the sweep
    // loads thousands, so it frees them between loads.
    BassTestingFreeModules();
  }

  void Cut(const NamedFile& file) {
    for (size_t length : CutPoints(file.content.size())) {
      Load(Bytes(file.content.begin(), file.content.begin() + (std::ptrdiff_t)length),
           file.name + " cut to " + std::to_string(length) + " bytes");
    }
  }

  void ChangeEveryByte(const NamedFile& file) {
    ::ChangeEveryByte(
        file, [this](const Bytes& changed, const std::string& what) { Load(changed, what); });
  }

  void Problem(const std::string& what, const std::string& problem) {
    problems_.Add(what, problem);
  }
  std::string Report() const { return problems_.Report(); }
  bool Clean() const { return problems_.Clean(); }

 private:
  SweepProblems problems_;
  std::vector<int16_t> output_ = std::vector<int16_t>(kMixedFrames * 2);
};

struct Collection {
  const char* name;
  std::vector<NamedFile> (*files)();
};

std::vector<NamedFile> ModuleFiles() {
  std::vector<NamedFile> modules;
  for (NamedFile& file : TestDataFiles(kTestData + "/modules")) {
    if (file.name.find("COPYING") == std::string::npos) modules.push_back(file);
  }
  return modules;
}

const Collection kCollections[] = {
    {"fixtures", ModuleFixtures},
    {"modules", ModuleFiles},
    {"presentation",
     [] {
       return std::vector<NamedFile>{
           {kPresentationModule, ReadFileBytes(kPresentation + "/" + kPresentationModule)}};
     }},
    {"regressions", [] { return TestDataFiles(kRegressions + "/module"); }},
};

class ModuleSweepTest : public testing::TestWithParam<Collection> {
 protected:
  void SetUp() override {
    UseDummyAudio();
    ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
    // The sweep mixes itself; the output's thread would only mix the same modules again.
    BassTestingPauseOutput(TRUE);
  }
  void TearDown() override { ResetAudioLibrary(); }
};

TEST_P(ModuleSweepTest, EveryCutAndChangeLoadsOrIsRejected) {
  std::vector<NamedFile> files = GetParam().files();
  if (std::string(GetParam().name) != "regressions") {
    ASSERT_FALSE(files.empty());
  }
  ModuleSweep sweep;
  {
    QuietOutput quiet;
    for (const NamedFile& file : files) {
      sweep.Cut(file);
      sweep.ChangeEveryByte(file);
    }
  }
  EXPECT_TRUE(sweep.Clean()) << sweep.Report();
}

INSTANTIATE_TEST_SUITE_P(Files, ModuleSweepTest, testing::ValuesIn(kCollections),
                         [](const testing::TestParamInfo<Collection>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
