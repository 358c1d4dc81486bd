// InitAudio and StartMusic against the real audio library, with every box
// recorded by the scripted Win32 double.
#include "music.h"

#include <bass.h>
#include <unistd.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "audio_environment.h"
#include "test_modules.h"
#include "win32_double.h"

namespace {

// Runs InitAudio and StartMusic and judges them by the boxes they raise, which ShownBoxes reads
// from the double's record. MusicTest resets the library and that record and moves into a new
// temporary directory; a case then writes a module or provokes a failure, makes its calls and
// compares the boxes. Two parameterized suites reuse the fixture: one brings about failures by
// their set-up, the other forces an error code into the next load. The working directory belongs
// to the whole process, so TearDown has to put it back.
const std::vector<win32_double::Box>& ShownBoxes() { return win32_double::Boxes(); }

class MusicTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAudioLibrary();
    win32_double::Reset();
    UseDummyAudio();
    directory = MakeTempDirectory();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Saved before the chdir below; read afterwards it would name the temporary directory, and
    // TearDown could not go back.
    previousDirectory = cwd;
    // The cases name VELKO.IT without a path, so the module is sought in this directory. The
    // missing_file row relies on none being there.
    ASSERT_EQ(chdir(directory.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(previousDirectory.c_str()), 0);
    ResetAudioLibrary();
  }

  // Exactly one box was shown, with this text and caption, as a plain OK box.
  void ExpectOneBox(const char* text, const char* caption) {
    // An assertion, not an expectation, because the lines below index element 0 of what may be an
    // empty vector. It ends this helper alone; the calling test goes on.
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, text);
    EXPECT_EQ(ShownBoxes()[0].caption, caption);
    // The whole flag word is compared. MB_OK is 0, so an added icon or button flag would make the
    // values differ.
    EXPECT_EQ(ShownBoxes()[0].type, static_cast<unsigned>(MB_OK | MB_SYSTEMMODAL));
  }

  std::string directory;
  std::string previousDirectory;
};

TEST_F(MusicTest, PlaysTheModuleWithoutAnyBox) {
  WriteFile("VELKO.IT", LongToneModule());
  EXPECT_TRUE(InitAudio());
  StartMusic();
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(MusicTest, WrongLibraryVersionIsReportedAndTheDeviceStaysClosed) {
  BassTestingSetVersion(0x00000104);
  WriteFile("VELKO.IT", LongToneModule());
  EXPECT_FALSE(InitAudio());
  ExpectOneBox("BASS version 2.1 was not loaded", "Incorrect BASS.DLL");

  // Empties the record; otherwise the box from InitAudio would still count and the next
  // ExpectOneBox would find two.
  win32_double::Reset();
  // Called although InitAudio returned false: the module exists, so the text shows that the device
  // was never opened.
  StartMusic();
  ExpectOneBox("BASS_Init has not been successfully called.", "Bass error");
}

TEST_F(MusicTest, DeviceThatFailsToOpenIsReportedButInitAudioSucceeds) {
  UseMissingAudioDriver();
  // True comes back even though a box was shown, so the return value does not tell a caller that
  // the device opened.
  EXPECT_TRUE(InitAudio());
  ExpectOneBox("Can't init bass :/", "Bass error!");
}

TEST_F(MusicTest, InitAudioAgainAfterAToggleShowsNothing) {
  WriteFile("VELKO.IT", LongToneModule());
  EXPECT_TRUE(InitAudio());
  StartMusic();
  // The device is already open from here on; both repeated calls must return true and stay silent.
  EXPECT_TRUE(InitAudio());
  EXPECT_TRUE(InitAudio());
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(MusicTest, EveryInitAudioAfterAFailedOneReportsAgain) {
  UseMissingAudioDriver();
  InitAudio();
  InitAudio();
  // Stops the test before element 1 is read if the second call added no box.
  ASSERT_EQ(ShownBoxes().size(), 2u);
  EXPECT_EQ(ShownBoxes()[1].text, "Can't init bass :/");
}

// Failures the real library produces, each with its own set-up.
struct RealFailure {
  const char* name;
  // Runs in the test body, after SetUp has reset everything. An ASSERT inside it returns from the
  // function alone, so StartMusic is still called.
  std::function<void()> prepare;
  const char* text;
};

// GoogleTest finds this by argument lookup and prints the name for a failing row in place of the
// struct's raw bytes.
void PrintTo(const RealFailure& failure, std::ostream* out) { *out << failure.name; }

class StartMusicFailureTest : public MusicTest, public testing::WithParamInterface<RealFailure> {};

TEST_P(StartMusicFailureTest, ShowsOneBox) {
  GetParam().prepare();
  StartMusic();
  ExpectOneBox(GetParam().text, "Bass error");
}

INSTANTIATE_TEST_SUITE_P(
    RealLibrary, StartMusicFailureTest,
    testing::Values(
        RealFailure{"missing_file", [] { ASSERT_TRUE(InitAudio()); },
                    "The file could not be opened."},
        RealFailure{"not_a_module",
                    [] {
                      // The file can be opened but holds plain text, so the load gets past the
                      // missing-file error and fails on the format.
                      WriteFile("VELKO.IT", std::string("MZ this is no module at all\n"));
                      ASSERT_TRUE(InitAudio());
                    },
                    "The file's format is not recognised/supported."},
        RealFailure{"load_before_init", [] { WriteFile("VELKO.IT", LongToneModule()); },
                    "BASS_Init has not been successfully called."},
        RealFailure{"no_sound_device",
                    [] {
                      WriteFile("VELKO.IT", LongToneModule());
                      // Device 0 is the library's "no sound" device. It is opened here directly,
                      // without InitAudio, so that loading music for playback is refused.
                      ASSERT_TRUE(BASS_Init(0, 44100, 0, NULL, NULL));
                    },
                    "Only decoding streams (BASS_STREAM_DECODE) are allowed when using the \"no "
                    "sound\" device."}),
    [](const testing::TestParamInfo<RealFailure>& info) { return std::string(info.param.name); });

// Every row of the message table, and codes it does not list.
struct CodeText {
  int code;
  const char* text;
  const char* caption;
};

void PrintTo(const CodeText& row, std::ostream* out) { *out << "code " << row.code; }

// Code -1 has its own text under the usual caption. The last five rows, 14, 0, 3, -2 and 1000,
// expect the fallback text and the caption "Hm.", so zero and other negative codes fall there too.
const CodeText kCodeTexts[] = {
    {1, "There is insufficent memory.", "Bass error"},
    {2, "The file could not be opened.", "Bass error"},
    {6,
     "The sample format is not supported by the device/drivers. If the stream is more than stereo "
     "or "
     "the BASS_SAMPLE_FLOAT flag is used, it could be that they are not supported (ie. no WDM "
     "drivers).",
     "Bass error"},
    {8, "BASS_Init has not been successfully called.", "Bass error"},
    {20, "The length must be specified when streaming from memory.", "Bass error"},
    {21, "Couldn't initialize 3D support for the stream.", "Bass error"},
    {37,
     "Only decoding streams (BASS_STREAM_DECODE) are allowed when using the \"no sound\" device.",
     "Bass error"},
    {41, "The file's format is not recognised/supported.", "Bass error"},
    {42,
     "The device/drivers do not support the requested speaker(s), or you're attempting to assign a "
     "stereo stream to a mono speaker.",
     "Bass error"},
    {-1, "Some other mystery problem!", "Bass error"},
    {14, "Uh? Wtf?", "Hm."},
    {0, "Uh? Wtf?", "Hm."},
    {3, "Uh? Wtf?", "Hm."},
    {-2, "Uh? Wtf?", "Hm."},
    {1000, "Uh? Wtf?", "Hm."},
};

class StartMusicCodeTest : public MusicTest, public testing::WithParamInterface<CodeText> {};

TEST_P(StartMusicCodeTest, ShowsTheTextForTheCode) {
  WriteFile("VELKO.IT", LongToneModule());
  ASSERT_TRUE(InitAudio());
  // Module and device are both good at this point, so the forced code alone decides which box
  // appears.
  BassTestingFailNextMusicLoad(GetParam().code);
  StartMusic();
  ExpectOneBox(GetParam().text, GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Table, StartMusicCodeTest, testing::ValuesIn(kCodeTexts),
                         [](const testing::TestParamInfo<CodeText>& info) {
                           int code = info.param.code;
                           // Test names may not contain a minus sign, so the sign is spelled out:
                           // -2 becomes minus_2 and 14 becomes code_14.
                           return (code < 0 ? "minus_" : "code_") +
                                  std::to_string(code < 0 ? -code : code);
                         });

}  // namespace
