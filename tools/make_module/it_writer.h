// Writes Impulse Tracker modules in sample mode: uncompressed 8-bit signed
// samples and packed patterns.
#ifndef POMREL_TOOLS_IT_WRITER_H
#define POMREL_TOOLS_IT_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

const int kItNoNote = -1;
const int kItNoVolume = -1;
const int kItNoteOff = 255;
const int kItNoteCut = 254;
const int kItMiddleC = 60;  // C-5
const int kItCentrePan = 32;

struct ItSample {
  std::string name;
  std::vector<int8_t> data;
  uint32_t c5Speed;  // playback rate in Hz at C-5
  bool loop;         // loops over the whole sample
  uint8_t volume;    // 0-64
};

// One channel on one row; absent parts keep their "none" values.
struct ItCell {
  int note = kItNoNote;      // 0-119, kItNoteOff or kItNoteCut
  int sample = 0;            // 1-based, 0 none
  int volume = kItNoVolume;  // 0-64
  int effect = 0;            // letter counted from A = 1, 0 none
  int parameter = 0;
};

struct ItPattern {
  int rows;
  std::vector<ItCell> cells;  // row by row, channel by channel

  ItPattern(int rowCount, int channelCount);
  ItCell& At(int row, int channel);
  const ItCell& At(int row, int channel) const;
  int ChannelCount() const;
};

struct ItModule {
  std::string name;
  int speed = 6;                // ticks per row
  int tempo = 125;              // BPM
  std::vector<int> channelPan;  // one entry per channel in use, 0 (left) to 64 (right)
  std::vector<int> orders;      // pattern numbers; the final 255 is added by the writer
  std::vector<ItSample> samples;
  std::vector<ItPattern> patterns;
};

// The module as the bytes of an .it file. Throws std::invalid_argument when a
// part does not fit the format (too many channels, an oversized pattern, ...).
std::vector<uint8_t> WriteItModule(const ItModule& module);

#endif
