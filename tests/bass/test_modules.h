// Small modules built for the audio tests, and helpers to look at what the
// disk audio driver wrote.
#ifndef POMREL_TESTS_BASS_TEST_MODULES_H
#define POMREL_TESTS_BASS_TEST_MODULES_H

#include <cstdint>
#include <string>
#include <vector>

// A 64-sample looped sine at this C-5 rate sounds at 441 Hz on C-5.
const double kToneHz = 441.0;
// G-5, seven semitones above.
const double kFifthHz = 441.0 * 1.4983070768766815;

// A module whose left channel holds a 441 Hz sine (C-5) and whose right
// channel holds a sine a fifth above (G-5), both started on the first row
// and held. It lasts `rows` rows of `speed` ticks at `tempo`.
std::vector<uint8_t> ToneModule(int rows, int speed, int tempo);

// A tone module that lasts several minutes.
std::vector<uint8_t> LongToneModule();

// A tone module of about 0.31 seconds.
std::vector<uint8_t> ShortToneModule();

// A tone module whose left channel steps from 441 Hz up an octave to 882 Hz
// after its first 0.48 s (four rows of 0.12 s); it lasts 3.84 s.
std::vector<uint8_t> SteppingToneModule();

// Writes `bytes` to `path`.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFile(const std::string& path, const std::string& text);

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDirectory();

// 16-bit signed interleaved stereo frames as the disk audio driver wrote them.
struct StereoCapture {
  std::vector<int16_t> samples;
  size_t Frames() const { return samples.size() / 2; }
  int16_t At(size_t frame, int channel) const {
    return samples[frame * 2 + static_cast<size_t>(channel)];
  }
};

StereoCapture ReadCapture(const std::string& path);

// Root mean square of one channel over frames [from, to).
double Rms(const StereoCapture& capture, int channel, size_t from, size_t to);

// The frequency of one channel over frames [from, to), from its upward zero
// crossings, taking the frames to be at 44100 Hz.
double MeasureFrequency(const StereoCapture& capture, int channel, size_t from, size_t to);

// The longest run of frames in [from, to) in which both channels stay below `level`.
size_t LongestQuietRun(const StereoCapture& capture, size_t from, size_t to, int level);

#endif
