/*
 * Turns a module held in memory into the bytes of an .it file, checking its parts on the way. The
 * counts fix the layout first: header, order list, two tables of file offsets and the sample
 * headers are allocated as one zero-filled block. Packed patterns and then sample data are
 * appended behind it, and the size of the buffer just before each append is stored as that part's
 * offset. A failed check throws, so the caller gets either the whole file or nothing.
 */
#include "it_writer.h"

#include <cstring>
#include <stdexcept>

namespace {

// The header ends with two tables of 64 bytes, pan from 64 and volume from 128, so the order list
// starts at 128 + 64 = 192.
const size_t kHeaderSize = 192;
const size_t kSampleHeaderSize = 80;
const size_t kPatternHeaderSize = 8;
const int kMaxChannels = 64;
const int kOrderEnd = 255;
const uint16_t kTrackerVersion = 0x0214;

const uint16_t kFlagStereo = 1 << 0;
const uint16_t kFlagLinearSlides = 1 << 3;

const uint8_t kSampleHasData = 1 << 0;
const uint8_t kSampleLoop = 1 << 4;
const uint8_t kConvertSigned = 1 << 0;

const uint8_t kMaskNote = 1 << 0;
const uint8_t kMaskSample = 1 << 1;
const uint8_t kMaskVolume = 1 << 2;
const uint8_t kMaskEffect = 1 << 3;
// These two share the value 0x80 but mark different bytes: the first a channel number in packed
// pattern data, the second a pan entry in the header.
const uint8_t kChannelHasMask = 0x80;
const uint8_t kChannelDisabled = 128;

// at() throws std::out_of_range for an offset outside the buffer, so the space must be allocated
// before it is filled.
void Put8(std::vector<uint8_t>& out, size_t at, unsigned value) {
  out.at(at) = static_cast<uint8_t>(value);
}

// Low byte first: 0x0214 is stored as 14 02.
void Put16(std::vector<uint8_t>& out, size_t at, unsigned value) {
  Put8(out, at, value & 0xFF);
  Put8(out, at + 1, (value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}

// The zeros after the text come from the zero-filled buffer, not from here. memcpy checks no
// bounds, so the whole field must already lie inside out. A 26-byte field takes at most 25
// characters.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t field) {
  // The last byte of a name field stays zero.
  size_t count = text.size() < field - 1 ? text.size() : field - 1;
  std::memcpy(out.data() + at, text.data(), count);
}

void Check(bool condition, const char* what) {
  if (!condition) throw std::invalid_argument(what);
}

void CheckCell(const ItCell& cell, size_t sampleCount) {
  Check(cell.note == kItNoNote || (cell.note >= 0 && cell.note <= 119) || cell.note == kItNoteOff ||
            cell.note == kItNoteCut,
        "note out of range");
  // Sample numbers start at 1, so the count itself is still valid: with 6 samples, 0 to 6 pass.
  Check(cell.sample >= 0 && static_cast<size_t>(cell.sample) <= sampleCount, "no such sample");
  Check(cell.volume == kItNoVolume || (cell.volume >= 0 && cell.volume <= 64),
        "volume out of range");
  Check(cell.effect >= 0 && cell.effect <= 26 && cell.parameter >= 0 && cell.parameter <= 255,
        "effect out of range");
}

// An empty cell takes no bytes and each row closes with a zero, so a row without notes is a single
// 0.
std::vector<uint8_t> PackPattern(const ItPattern& pattern, size_t sampleCount) {
  std::vector<uint8_t> packed;
  int channels = pattern.ChannelCount();
  for (int row = 0; row < pattern.rows; ++row) {
    for (int channel = 0; channel < channels; ++channel) {
      const ItCell& cell = pattern.At(row, channel);
      CheckCell(cell, sampleCount);
      uint8_t mask = 0;
      if (cell.note != kItNoNote) mask |= kMaskNote;
      if (cell.sample != 0) mask |= kMaskSample;
      if (cell.volume != kItNoVolume) mask |= kMaskVolume;
      if (cell.effect != 0) mask |= kMaskEffect;
      if (mask == 0) continue;
      // Counting from 1 with the top bit set, channel 0 gives 0x81, so this byte cannot be
      // mistaken for the zero that ends a row.
      packed.push_back(static_cast<uint8_t>((channel + 1) | kChannelHasMask));
      packed.push_back(mask);
      // The values follow in the order of their mask bits, since only the mask tells a reader
      // which are present. A parameter without an effect is dropped.
      if (mask & kMaskNote) packed.push_back(static_cast<uint8_t>(cell.note));
      if (mask & kMaskSample) packed.push_back(static_cast<uint8_t>(cell.sample));
      if (mask & kMaskVolume) packed.push_back(static_cast<uint8_t>(cell.volume));
      if (mask & kMaskEffect) {
        packed.push_back(static_cast<uint8_t>(cell.effect));
        packed.push_back(static_cast<uint8_t>(cell.parameter));
      }
    }
    packed.push_back(0);
  }
  // The length is stored in 16 bits. A full pattern can exceed that: 200 rows of 64 channels at 7
  // bytes, plus the row ends, make 89800.
  Check(packed.size() <= 0xFFFF, "pattern too large to pack");
  return packed;
}

}  // namespace

ItPattern::ItPattern(int rowCount, int channelCount)
    : rows(rowCount), cells(static_cast<size_t>(rowCount) * static_cast<size_t>(channelCount)) {
  Check(rowCount >= 32 && rowCount <= 200, "a pattern has 32 to 200 rows");
  Check(channelCount >= 1 && channelCount <= kMaxChannels, "a pattern has 1 to 64 channels");
}

int ItPattern::ChannelCount() const {
  // Derived from the cell count, so rows must stay as constructed: 384 cells in 64 rows are 6
  // channels.
  return static_cast<int>(cells.size() / static_cast<size_t>(rows));
}

// The caller keeps channel below ChannelCount(), as only the end of the whole vector is checked:
// with 6 channels, At(0, 6) is row 1, channel 0.
ItCell& ItPattern::At(int row, int channel) {
  return cells.at(static_cast<size_t>(row) * static_cast<size_t>(ChannelCount()) +
                  static_cast<size_t>(channel));
}

const ItCell& ItPattern::At(int row, int channel) const {
  return cells.at(static_cast<size_t>(row) * static_cast<size_t>(ChannelCount()) +
                  static_cast<size_t>(channel));
}

std::vector<uint8_t> WriteItModule(const ItModule& module) {
  Check(!module.channelPan.empty() && module.channelPan.size() <= kMaxChannels, "1 to 64 channels");
  Check(!module.orders.empty() && module.orders.size() < 256, "1 to 255 orders");
  Check(!module.patterns.empty() && module.patterns.size() < 200, "1 to 199 patterns");
  Check(!module.samples.empty() && module.samples.size() < 100, "1 to 99 samples");
  Check(module.speed >= 1 && module.speed <= 255 && module.tempo >= 32 && module.tempo <= 255,
        "speed 1-255, tempo 32-255");
  // With at most 199 patterns, this also keeps order numbers clear of the end marker 255.
  for (int order : module.orders) {
    Check(order >= 0 && static_cast<size_t>(order) < module.patterns.size(),
          "order names no pattern");
  }
  for (const ItPattern& pattern : module.patterns) {
    Check(static_cast<size_t>(pattern.ChannelCount()) == module.channelPan.size(),
          "pattern and module channel counts differ");
  }

  // One entry more for the end marker. With 4 orders, 6 samples and 3 patterns the offset tables
  // start at 192 + 5 = 197 and 197 + 24 = 221, the sample headers at 221 + 12 = 233, and the first
  // pattern follows at 233 + 480 = 713.
  const size_t orderCount = module.orders.size() + 1;
  const size_t sampleCount = module.samples.size();
  const size_t patternCount = module.patterns.size();
  const size_t sampleOffsetTable = kHeaderSize + orderCount;
  const size_t patternOffsetTable = sampleOffsetTable + 4 * sampleCount;
  const size_t firstSampleHeader = patternOffsetTable + 4 * patternCount;

  std::vector<uint8_t> out(firstSampleHeader + kSampleHeaderSize * sampleCount, 0);

  std::memcpy(out.data(), "IMPM", 4);
  PutText(out, 4, module.name, 26);
  Put8(out, 30, 4);
  Put8(out, 31, 16);
  Put16(out, 32, static_cast<unsigned>(orderCount));
  Put16(out, 34, 0);
  Put16(out, 36, static_cast<unsigned>(sampleCount));
  Put16(out, 38, static_cast<unsigned>(patternCount));
  Put16(out, 40, kTrackerVersion);
  Put16(out, 42, kTrackerVersion);
  Put16(out, 44, kFlagStereo | kFlagLinearSlides);
  Put16(out, 46, 0);
  Put8(out, 48, 128);
  Put8(out, 49, 48);
  Put8(out, 50, static_cast<unsigned>(module.speed));
  Put8(out, 51, static_cast<unsigned>(module.tempo));
  Put8(out, 52, 128);
  // The tables have 64 entries whatever the module uses. A channel beyond channelPan gets centre
  // pan with the disabled bit, 32 | 128 = 160.
  for (size_t channel = 0; channel < kMaxChannels; ++channel) {
    bool used = channel < module.channelPan.size();
    int pan = used ? module.channelPan[channel] : kItCentrePan;
    Check(pan >= 0 && pan <= 64, "pan out of range");
    Put8(out, 64 + channel, static_cast<unsigned>(pan) | (used ? 0 : kChannelDisabled));
    Put8(out, 128 + channel, 64);
  }
  for (size_t i = 0; i < module.orders.size(); ++i)
    Put8(out, kHeaderSize + i, static_cast<unsigned>(module.orders[i]));
  Put8(out, kHeaderSize + module.orders.size(), kOrderEnd);

  for (size_t i = 0; i < patternCount; ++i) {
    std::vector<uint8_t> packed = PackPattern(module.patterns[i], sampleCount);
    // Must come before the resize, while the size of the buffer is still the position of this
    // pattern's header.
    Put32(out, patternOffsetTable + 4 * i, static_cast<uint32_t>(out.size()));
    size_t at = out.size();
    out.resize(at + kPatternHeaderSize, 0);
    // The stored length counts the packed bytes only, without the 8-byte header.
    Put16(out, at, static_cast<unsigned>(packed.size()));
    Put16(out, at + 2, static_cast<unsigned>(module.patterns[i].rows));
    out.insert(out.end(), packed.begin(), packed.end());
  }

  for (size_t i = 0; i < sampleCount; ++i) {
    const ItSample& sample = module.samples[i];
    Check(!sample.data.empty() && sample.volume <= 64 && sample.c5Speed > 0,
          "sample without data, volume or rate");
    // The headers already have their places in the fixed block; only the sample data is appended,
    // so the header offset is known from i alone.
    size_t header = firstSampleHeader + kSampleHeaderSize * i;
    Put32(out, sampleOffsetTable + 4 * i, static_cast<uint32_t>(header));
    std::memcpy(out.data() + header, "IMPS", 4);
    PutText(out, header + 4, sample.name, 12);
    Put8(out, header + 17, 64);
    Put8(out, header + 18, kSampleHasData | (sample.loop ? kSampleLoop : 0));
    Put8(out, header + 19, sample.volume);
    PutText(out, header + 20, sample.name, 26);
    Put8(out, header + 46, kConvertSigned);
    Put8(out, header + 47, kItCentrePan);
    uint32_t length = static_cast<uint32_t>(sample.data.size());
    Put32(out, header + 48, length);
    Put32(out, header + 52, 0);
    // The loop end is the position after the last sample: a 64-sample cycle loops from 0 to 64.
    Put32(out, header + 56, sample.loop ? length : 0);
    Put32(out, header + 60, sample.c5Speed);
    // Taken before the insert below, so that it points at the first byte of this sample's data.
    Put32(out, header + 72, static_cast<uint32_t>(out.size()));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(sample.data.data());
    out.insert(out.end(), bytes, bytes + sample.data.size());
  }
  return out;
}
