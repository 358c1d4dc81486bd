// What the audio library actually plays, captured through SDL's disk audio driver.
#include <bass.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio_environment.h"
#include "file_bytes.h"
#include "test_modules.h"

namespace {

const size_t kRate = 44100;
const int kQuiet = 64;

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAudioLibrary();
    directory = MakeTempDirectory();
    capturePath = directory + "/capture.raw";
    UseDiskAudio(capturePath);
  }
  void TearDown() override { ResetAudioLibrary(); }

  // Plays `file` through the presentation's calls for `seconds` and returns what was written.
  StereoCapture PlayFile(const std::string& file, DWORD flags, double seconds) {
    EXPECT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
    HMUSIC music = BASS_MusicLoad(FALSE, file.c_str(), 0, 0, flags, 0);
    EXPECT_NE(music, 0u) << file << ": code " << BASS_ErrorGetCode();
    EXPECT_TRUE(BASS_ChannelPlay(music, FALSE));
    Wait(seconds);
    return StopAndRead();
  }

  StereoCapture StopAndRead() {
    BassTestingShutdown();
    return ReadCapture(capturePath);
  }

  std::string directory;
  std::string capturePath;
};

// The first frame on which either channel is audible.
size_t FirstSound(const StereoCapture& capture) {
  for (size_t frame = 0; frame < capture.Frames(); ++frame) {
    if (std::abs(capture.At(frame, 0)) >= kQuiet || std::abs(capture.At(frame, 1)) >= kQuiet)
      return frame;
  }
  return capture.Frames();
}

TEST_F(SoundTest, WritesStereoAt44100Hz) {
  // Left and right carry different pitches; read back as 44.1 kHz stereo they
  // must come out at exactly those pitches, each on its own side.
  WriteFile(directory + "/tone.it", LongToneModule());
  StereoCapture capture = PlayFile(directory + "/tone.it", BASS_MUSIC_LOOP, 1.2);
  size_t start = FirstSound(capture);
  ASSERT_GT(capture.Frames(), start + kRate / 2);
  size_t to = capture.Frames();
  EXPECT_NEAR(MeasureFrequency(capture, 0, start, to), kToneHz, kToneHz * 0.01);
  EXPECT_NEAR(MeasureFrequency(capture, 1, start, to), kFifthHz, kFifthHz * 0.01);
}

struct RealModule {
  const char* name;
  std::string path;
};

class RealModuleSoundTest : public SoundTest, public testing::WithParamInterface<RealModule> {};

TEST_P(RealModuleSoundTest, SoundsOnBothChannels) {
  StereoCapture capture = PlayFile(GetParam().path, BASS_MUSIC_LOOP, 1.5);
  ASSERT_GT(capture.Frames(), kRate * 3 / 4);
  for (int channel = 0; channel < 2; ++channel) {
    EXPECT_GT(Rms(capture, channel, kRate / 4, capture.Frames()), 100.0) << "channel " << channel;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modules, RealModuleSoundTest,
    testing::Values(RealModule{"velko", POMREL_PRESENTATION_MODULE},
                    RealModule{"symmetriad_it", POMREL_TEST_MODULES "/4th_Symmetriad.it"},
                    RealModule{"dontyou_xm", POMREL_TEST_MODULES "/dontyou.xm"},
                    RealModule{"inside_out_s3m", POMREL_TEST_MODULES "/inside_out.s3m"},
                    RealModule{"crystals_mod", POMREL_TEST_MODULES "/crystals.mod"}),
    [](const testing::TestParamInfo<RealModule>& info) { return std::string(info.param.name); });

TEST_F(SoundTest, LoopedModuleKeepsSoundingAfterItsEnd) {
  // The module lasts about 0.31 s; it is played for 1.5 s.
  WriteFile(directory + "/short.it", ShortToneModule());
  StereoCapture capture = PlayFile(directory + "/short.it", BASS_MUSIC_LOOP, 1.5);
  size_t start = FirstSound(capture);
  ASSERT_GT(capture.Frames(), start + kRate);
  EXPECT_GT(Rms(capture, 0, start + kRate * 6 / 10, capture.Frames()), 1000.0);
  EXPECT_LT(LongestQuietRun(capture, start, capture.Frames(), kQuiet), 64u);
}

TEST_F(SoundTest, ModuleWithoutLoopFlagEndsInSilence) {
  WriteFile(directory + "/short.it", ShortToneModule());
  StereoCapture capture = PlayFile(directory + "/short.it", 0, 1.5);
  size_t start = FirstSound(capture);
  ASSERT_GT(capture.Frames(), start + kRate);
  EXPECT_GT(Rms(capture, 0, start, start + kRate / 4), 1000.0);
  EXPECT_EQ(Rms(capture, 0, start + kRate * 6 / 10, capture.Frames()), 0.0);
}

TEST_F(SoundTest, ReinitWhilePlayingLeavesTheSoundUninterrupted) {
  WriteFile(directory + "/stepping.it", SteppingToneModule());
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  HMUSIC music =
      BASS_MusicLoad(FALSE, (directory + "/stepping.it").c_str(), 0, 0, BASS_MUSIC_LOOP, 0);
  ASSERT_NE(music, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(music, FALSE));
  Wait(0.7);
  // What the presentation does after each screen-mode toggle.
  EXPECT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  EXPECT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  Wait(0.7);
  StereoCapture capture = StopAndRead();

  // The file still begins with the module's start, before its step up at
  // 0.48 s: a reopened device would have begun the file anew after that.
  size_t start = FirstSound(capture);
  ASSERT_GT(capture.Frames(), start + kRate * 3 / 4);
  EXPECT_NEAR(MeasureFrequency(capture, 0, start, start + kRate * 4 / 10), kToneHz, kToneHz * 0.01);
  EXPECT_NEAR(MeasureFrequency(capture, 0, start + kRate * 6 / 10, capture.Frames()), 2 * kToneHz,
              kToneHz * 0.02);
  EXPECT_LT(LongestQuietRun(capture, start, capture.Frames(), kQuiet), 64u);
}

}  // namespace

namespace {

// The nice value of the output's thread (SDL names it SDLAudioP<n>), or
// nothing while there is none.
bool OutputThreadNice(int* nice) {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  bool found = false;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::string folder = std::string("/proc/self/task/") + task->d_name;
    Bytes comm = ReadFileBytes(folder + "/comm");
    if (std::string(comm.begin(), comm.end()).rfind("SDLAudioP", 0) != 0) continue;
    Bytes stat = ReadFileBytes(folder + "/stat");
    std::string fields(stat.begin(), stat.end());
    // After the name in parentheses come the state (field 3) and on to nice (field 19).
    std::istringstream rest(fields.substr(fields.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 19 && rest >> field; ++i) {
    }
    found = static_cast<bool>(rest >> *nice);
  }
  closedir(tasks);
  return found;
}

// SDL starts its audio thread at the time-critical priority (nice -20 where
// the process may set it); the output's thread runs at the high one (nice
// -10): above the busy threads of a loaded machine, and without preempting
// the threads a frame is rendered with as the time-critical one did. A
// process that may not raise a thread's priority keeps it at the normal one.
TEST(AudioOutputTest, TheOutputThreadRunsAtTheHighPriority) {
  ResetAudioLibrary();
  UseDummyAudio();
  ASSERT_TRUE(BASS_Init(1, 44100, 0, NULL, NULL));
  int expected = geteuid() == 0 ? -10 : 0;
  int nice = -20;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!(OutputThreadNice(&nice) && nice == expected) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(OutputThreadNice(&nice)) << "no output thread";
  EXPECT_EQ(nice, expected);
  ResetAudioLibrary();
}

}  // namespace
