/*
 * Builds two-channel IT modules in memory and measures captured stereo sound. The builders fill
 * one module structure, alter it where needed and serialise it with WriteItModule. ReadCapture
 * turns raw bytes into samples for the measuring functions, which cut the end of their frame range
 * to the capture's length. Failed writes throw.
 */
#include "test_modules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "file_bytes.h"
#include "it_writer.h"

namespace {

const int kSineLength = 64;
// One cycle is 64 samples, so 28224 samples a second give 28224 / 64 = 441 cycles.
const uint32_t kSineRate = 441 * kSineLength;
const int kFifthAboveMiddleC = kItMiddleC + 7;
const int kLeftPan = 0;
const int kRightPan = 64;

ItSample Sine() {
  ItSample sample{"sine", {}, kSineRate, true, 48};
  for (int i = 0; i < kSineLength; ++i) {
    // The peak of 120 fits int8_t. The 64 values make exactly one period, so the loop joins
    // without a step.
    sample.data.push_back(
        static_cast<int8_t>(std::lround(120.0 * std::sin(2.0 * M_PI * i / kSineLength))));
  }
  return sample;
}

ItModule ToneModuleParts(int rows, int speed, int tempo) {
  ItModule module;
  module.name = "tone";
  module.speed = speed;
  module.tempo = tempo;
  module.channelPan = {kLeftPan, kRightPan};
  module.samples = {Sine()};
  ItPattern pattern(rows, 2);
  pattern.At(0, 0).note = kItMiddleC;
  // IT cells number samples from 1, whereas the order list below numbers patterns from 0.
  pattern.At(0, 0).sample = 1;
  pattern.At(0, 1).note = kFifthAboveMiddleC;
  pattern.At(0, 1).sample = 1;
  module.patterns = {pattern};
  module.orders = {0};
  return module;
}

}  // namespace

std::vector<uint8_t> ToneModule(int rows, int speed, int tempo) {
  return WriteItModule(ToneModuleParts(rows, speed, tempo));
}

std::vector<uint8_t> SteppingToneModule() {
  ItModule module = ToneModuleParts(32, 6, 125);
  // A tick lasts 2.5 / 125 = 0.02 s, so a row of 6 ticks takes 0.12 s and row 4 starts at 0.48 s.
  module.patterns[0].At(4, 0).note = kItMiddleC + 12;
  return WriteItModule(module);
}

std::vector<uint8_t> LongToneModule() { return ToneModule(64, 255, 32 + 56); }

std::vector<uint8_t> ShortToneModule() { return ToneModule(32, 1, 255); }

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!WriteFileBytes(path, bytes)) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string MakeTempDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/pomrel-audio-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return name.data();
}

StereoCapture ReadCapture(const std::string& path) {
  Bytes bytes = ReadFileBytes(path);
  StereoCapture capture;
  // A trailing partial frame is dropped: 10 bytes give 2 whole frames, hence 4 samples.
  capture.samples.resize(bytes.size() / 4 * 2);
  for (size_t i = 0; i < capture.samples.size(); ++i) {
    // The device was opened as AUDIO_S16SYS; the test machines are little-endian.
    unsigned low = bytes[2 * i];
    unsigned high = bytes[2 * i + 1];
    capture.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
  }
  return capture;
}

double Rms(const StereoCapture& capture, int channel, size_t from, size_t to) {
  if (to > capture.Frames()) to = capture.Frames();
  // Frame numbers are unsigned: an empty range would divide by zero below and a reversed one would
  // wrap.
  if (from >= to) return 0.0;
  double sum = 0;
  for (size_t frame = from; frame < to; ++frame) {
    double value = capture.At(frame, channel);
    sum += value * value;
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

double MeasureFrequency(const StereoCapture& capture, int channel, size_t from, size_t to) {
  if (to > capture.Frames()) to = capture.Frames();
  // Hysteresis keeps noise around zero from counting as extra crossings.
  const int threshold = 200;
  bool below = true;
  size_t first = 0;
  size_t last = 0;
  int crossings = 0;
  for (size_t frame = from; frame < to; ++frame) {
    int value = capture.At(frame, channel);
    if (below && value > threshold) {
      below = false;
      if (crossings == 0) first = frame;
      last = frame;
      ++crossings;
    } else if (!below && value < -threshold) {
      below = true;
    }
  }
  if (crossings < 2) return 0.0;
  // N crossings span N - 1 periods: 5 crossings over 400 frames give 4 * 44100 / 400 = 441 Hz.
  return (crossings - 1) * 44100.0 / static_cast<double>(last - first);
}

size_t LongestQuietRun(const StereoCapture& capture, size_t from, size_t to, int level) {
  if (to > capture.Frames()) to = capture.Frames();
  size_t longest = 0;
  size_t run = 0;
  for (size_t frame = from; frame < to; ++frame) {
    bool quiet = std::abs(capture.At(frame, 0)) < level && std::abs(capture.At(frame, 1)) < level;
    // One loud channel is enough to end the run.
    run = quiet ? run + 1 : 0;
    if (run > longest) longest = run;
  }
  return longest;
}
