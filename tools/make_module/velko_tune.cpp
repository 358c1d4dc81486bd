/*
 * Composes a short looping tune entirely from arithmetic: the samples are computed from waveforms,
 * noise and decay curves, and the patterns are filled from small note tables. Each pattern is
 * built by separate drum, bass, pad and melody passes that write to channels of their own, so
 * their order does not matter. The sample and channel enumerations tie the parts together: cells
 * refer to samples by number and the module lists its samples and pans in the same order.
 */
#include "velko_tune.h"

#include <cmath>
#include <cstdint>

namespace {

const double kPi = 3.14159265358979323846;
const int kCycleLength = 64;
// A 64-sample cycle at this rate sounds at middle C (261.63 Hz) on C-5.
const uint32_t kCycleRate = 16744;
const int kDrumRate = 22050;

// Numbers start at 1 because 0 in a cell means no sample. The order must match module.samples in
// ComposeVelkoTune.
enum Sample { kKick = 1, kSnare, kHat, kBass, kLead, kPad };
// The order must match module.channelPan, and kChannels its length, or WriteItModule rejects the
// patterns.
enum Channel {
  kDrumChannel,
  kBeatChannel,
  kBassChannel,
  kLeadChannel,
  kPadLow,
  kPadHigh,
  kChannels
};

// Rounds to a symmetric range, so -128 does not occur: 0.8 becomes 101.6 and then 102, and
// anything above 1 becomes 127.
int8_t Clip(double value) {
  double scaled = std::round(value * 127.0);
  if (scaled > 127) scaled = 127;
  if (scaled < -127) scaled = -127;
  return static_cast<int8_t>(scaled);
}

// A fixed pseudo-random sequence, so that every build writes the same file.
double Noise(uint32_t& state) {
  // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The low 8 bits, the least
  // random of such a generator, are dropped; the other 24 divided by 2^23 give 0 up to 2, shifted
  // to [-1, 1).
  state = state * 1664525u + 1013904223u;
  return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

ItSample Cycle(const char* name, double (*wave)(double phase), uint8_t volume) {
  ItSample sample{name, {}, kCycleRate, true, volume};
  // The phase stops at 63/64, since the loop itself returns to phase 0; a sample at phase 1 would
  // lengthen the cycle and lower the pitch.
  for (int i = 0; i < kCycleLength; ++i)
    sample.data.push_back(Clip(wave(static_cast<double>(i) / kCycleLength)));
  return sample;
}

double Saw(double phase) { return 1.0 - 2.0 * phase; }
double Pulse(double phase) { return phase < 0.3 ? 0.8 : -0.8; }
double Triangle(double phase) { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }

ItSample Kick() {
  ItSample sample{"kick", {}, kDrumRate, false, 64};
  double phase = 0;
  for (int i = 0; i < kDrumRate / 5; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    // The pitch falls from 155 Hz towards 45 Hz. Summing the phase step by step keeps the wave
    // continuous while the frequency changes.
    double frequency = 45.0 + 110.0 * std::exp(-t * 30.0);
    phase += frequency / kDrumRate;
    sample.data.push_back(Clip(std::sin(2 * kPi * phase) * std::exp(-t * 14.0)));
  }
  return sample;
}

ItSample Snare() {
  ItSample sample{"snare", {}, kDrumRate, false, 48};
  uint32_t state = 7;
  for (int i = 0; i < kDrumRate / 6; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    // The tone dies away faster than the noise, and their weights of 0.4 and 0.6 add up to 1, so
    // the sum is not clipped.
    double tone = 0.4 * std::sin(2 * kPi * 185.0 * t) * std::exp(-t * 40.0);
    sample.data.push_back(Clip(tone + 0.6 * Noise(state) * std::exp(-t * 22.0)));
  }
  return sample;
}

ItSample Hat() {
  ItSample sample{"hihat", {}, kDrumRate, false, 32};
  uint32_t state = 99;
  double previous = 0;
  for (int i = 0; i < kDrumRate / 25; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    double noise = Noise(state);
    // The difference of successive noise values keeps only the high end.
    sample.data.push_back(Clip(0.5 * (noise - previous) * std::exp(-t * 90.0)));
    previous = noise;
  }
  return sample;
}

// Octave 5, semitone 0 is 60, the same as kItMiddleC.
int Note(int octave, int semitone) { return octave * 12 + semitone; }

void Put(ItPattern& pattern, int row, int channel, int note, int sample, int volume) {
  ItCell& cell = pattern.At(row, channel);
  cell.note = note;
  cell.sample = sample;
  cell.volume = volume;
}

// Four chords of 16 rows each: A minor, F, C, G, as semitones above C.
const int kChordRoots[4] = {9, 5, 0, 7};
// Thirds and fifths are wrapped into one octave, which keeps the pad notes close together: the
// fifth of G is 7 + 7 = 14, stored as 2.
const int kChordThirds[4] = {0, 9, 4, 11};
const int kChordFifths[4] = {4, 0, 7, 2};

// Snare and hi-hat share a channel, so the hat takes only the even rows the snare leaves free: 0,
// 2, 6, 8, 10 and 14 of each 16.
void Drums(ItPattern& pattern, bool busy) {
  for (int row = 0; row < 64; ++row) {
    int beat = row % 16;
    if (beat == 0 || beat == 8 || (busy && beat == 10))
      Put(pattern, row, kDrumChannel, kItMiddleC, kKick, 64);
    if (beat == 4 || beat == 12)
      Put(pattern, row, kBeatChannel, kItMiddleC, kSnare, 48);
    else if (row % 2 == 0)
      Put(pattern, row, kBeatChannel, kItMiddleC + 7, kHat, busy && row % 4 == 2 ? 40 : 24);
  }
}

void Bass(ItPattern& pattern) {
  for (int chord = 0; chord < 4; ++chord) {
    int root = kChordRoots[chord];
    for (int step = 0; step < 8; ++step) {
      // Every fourth step jumps up an octave: under A minor, steps 3 and 7 play 57 instead of 45.
      int octave = step % 4 == 3 ? 4 : 3;
      Put(pattern, chord * 16 + step * 2, kBassChannel, Note(octave, root), kBass, 44);
    }
  }
}

void Pads(ItPattern& pattern) {
  for (int chord = 0; chord < 4; ++chord) {
    Put(pattern, chord * 16, kPadLow, Note(5, kChordThirds[chord]), kPad, 20);
    Put(pattern, chord * 16, kPadHigh, Note(5, kChordFifths[chord]), kPad, 20);
  }
}

// A melody as (row, semitone above C-5, or -1 for a note off) pairs.
struct MelodyNote {
  int row;
  int semitone;
};

void Melody(ItPattern& pattern, const MelodyNote* notes, int count) {
  for (int i = 0; i < count; ++i) {
    if (notes[i].semitone < 0) {
      // Only the note is set; a note off needs no sample or volume.
      pattern.At(notes[i].row, kLeadChannel).note = kItNoteOff;
    } else {
      Put(pattern, notes[i].row, kLeadChannel, Note(5, 0) + notes[i].semitone, kLead, 36);
    }
  }
}

// Both melodies end with a note off. The lead sample loops, so without it the last note would ring
// on into the next pattern, which may have no melody.
const MelodyNote kTheme[] = {
    {0, 9},   {4, 12},  {6, 11},  {8, 9},   {12, 7},  {14, -1}, {16, 5},  {20, 9},
    {22, 12}, {24, 14}, {28, 12}, {30, -1}, {32, 7},  {36, 4},  {38, 7},  {40, 12},
    {44, 11}, {46, -1}, {48, 7},  {52, 11}, {54, 14}, {56, 19}, {60, 17}, {62, -1},
};
const MelodyNote kAnswer[] = {
    {0, 16},  {2, 14},  {4, 12},  {8, 9},   {10, 12}, {12, 16}, {14, -1}, {16, 17},
    {18, 16}, {20, 14}, {24, 12}, {28, 9},  {30, -1}, {32, 12}, {34, 14}, {36, 16},
    {40, 19}, {44, 16}, {46, -1}, {48, 14}, {50, 12}, {52, 11}, {56, 7},  {60, -1},
};

ItPattern Section(const MelodyNote* melody, int melodyCount, bool busyDrums) {
  ItPattern pattern(64, kChannels);
  Drums(pattern, busyDrums);
  Bass(pattern);
  Pads(pattern);
  if (melody != nullptr) Melody(pattern, melody, melodyCount);
  return pattern;
}

}  // namespace

ItModule ComposeVelkoTune() {
  ItModule module;
  module.name = "velko";
  module.speed = 6;
  module.tempo = 125;
  module.channelPan = {32, 24, 32, 44, 16, 48};
  module.samples = {Kick(),
                    Snare(),
                    Hat(),
                    Cycle("bass", Saw, 48),
                    Cycle("lead", Pulse, 40),
                    Cycle("pad", Triangle, 32)};
  module.patterns.push_back(Section(kTheme, sizeof kTheme / sizeof kTheme[0], false));
  module.patterns.push_back(Section(kAnswer, sizeof kAnswer / sizeof kAnswer[0], true));
  module.patterns.push_back(Section(nullptr, 0, true));
  // Each tick lasts 2.5 / 125 = 0.02 s, so a row of 6 ticks takes 0.12 s and these 256 rows 30.72
  // s.
  module.orders = {0, 1, 0, 2};
  return module;
}
