#include "core/module_damage.h"

#include <cstdint>
#include <cstring>

namespace {

// An Impulse Tracker file: a 192-byte header, then the order list and the
// offsets of the instruments, the sample headers and the patterns; each
// sample header gives the offset of its sample's data, each pattern starts
// with the length of its packed rows.
const size_t kHeaderBytes = 0xC0;
const uint64_t kInstrumentBytes = 554;
const uint64_t kSampleHeaderBytes = 80;
const uint64_t kPatternHeaderBytes = 8;

const unsigned char kSampleHasData = 0x01;
const unsigned char kSixteenBit = 0x02;
const unsigned char kStereo = 0x04;
const unsigned char kCompressed = 0x08;
const unsigned char kAdpcmConversion = 0xFF;
const unsigned kSongMessageFlag = 0x01;

// A compressed sample is a chain of blocks, each a 16-bit byte count and
// that many bytes, for this many samples. A chain is walked block by block;
// so that a hostile file cannot make the walk long, all the walks of one
// file take this many steps at most, and a file that needs more is left
// unjudged.
const uint64_t kBlockSamples8 = 0x8000;
const uint64_t kBlockSamples16 = 0x4000;
const uint64_t kMostBlockSteps = 1u << 20;

uint16_t U16(const unsigned char* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t U32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

struct FileWalk {
  const unsigned char* data;
  uint64_t size;
  uint64_t describedEnd;  // the furthest byte the headers place anything in
  bool endKnown;          // false once a compressed chain runs past the file
  uint64_t stepsLeft;
};

// Whether a piece from start of count bytes lies whole in the file.
bool Holds(FileWalk* walk, uint64_t start, uint64_t count) {
  uint64_t end = start + count;
  if (end > walk->describedEnd) walk->describedEnd = end;
  return end <= walk->size;
}

// Whether a compressed chain of `samples` samples from *at lies whole in the
// file; *at ends after it. False too when the walk ran out of steps.
bool HoldsCompressedChain(FileWalk* walk, uint64_t* at, uint64_t samples, uint64_t perBlock) {
  while (samples > 0) {
    if (walk->stepsLeft == 0) return false;
    --walk->stepsLeft;
    if (!Holds(walk, *at, 2)) {
      walk->endKnown = false;
      return false;
    }
    uint64_t blockBytes = U16(walk->data + *at);
    if (!Holds(walk, *at + 2, blockBytes)) return false;
    *at += 2 + blockBytes;
    samples -= samples < perBlock ? samples : perBlock;
  }
  return true;
}

// Whether the sample whose header is at `header` has all its data in the file.
bool HoldsSampleData(FileWalk* walk, uint64_t header) {
  const unsigned char* at = walk->data + header;
  unsigned char flags = at[0x12];
  uint64_t length = U32(at + 0x30);
  uint64_t start = U32(at + 0x48);
  if (!(flags & kSampleHasData) || length == 0) return true;
  uint64_t channels = (flags & kStereo) ? 2 : 1;
  if (flags & kCompressed) {
    uint64_t perBlock = (flags & kSixteenBit) ? kBlockSamples16 : kBlockSamples8;
    for (uint64_t channel = 0; channel < channels; ++channel) {
      if (!HoldsCompressedChain(walk, &start, length, perBlock)) return false;
    }
    return true;
  }
  if (at[0x2E] == kAdpcmConversion && !(flags & kSixteenBit)) {
    return Holds(walk, start, 16 + (length + 1) / 2);  // a 16-byte table, then 4 bits a sample
  }
  return Holds(walk, start, length * channels * ((flags & kSixteenBit) ? 2 : 1));
}

std::string Part(uint64_t cut, uint64_t count, const char* kind) {
  return std::to_string(cut) + " of " + std::to_string(count) + " " + kind;
}

std::string Listed(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::vector<std::string> ModuleFileDamage(const unsigned char* data, size_t size) {
  if (size < 4 || std::memcmp(data, "IMPM", 4) != 0) return {};
  if (size < kHeaderBytes) {
    return {"the file ends after " + std::to_string(size) + " bytes, inside its header of " +
            std::to_string(kHeaderBytes) + " bytes"};
  }
  uint64_t orders = U16(data + 0x20);
  uint64_t instruments = U16(data + 0x22);
  uint64_t samples = U16(data + 0x24);
  uint64_t patterns = U16(data + 0x26);
  uint64_t tables = kHeaderBytes + orders + 4 * (instruments + samples + patterns);
  if (size < tables) {
    return {"the file ends after " + std::to_string(size) + " bytes, inside its header and " +
            "tables, which take " + std::to_string(tables) + " bytes"};
  }
  FileWalk walk = {data, size, tables, true, kMostBlockSteps};
  const unsigned char* offsets = data + kHeaderBytes + orders;

  uint64_t cutInstruments = 0;
  for (uint64_t i = 0; i < instruments; ++i) {
    if (!Holds(&walk, U32(offsets + 4 * i), kInstrumentBytes)) ++cutInstruments;
  }
  offsets += 4 * instruments;
  uint64_t cutSamples = 0;
  for (uint64_t i = 0; i < samples; ++i) {
    uint64_t header = U32(offsets + 4 * i);
    if (!Holds(&walk, header, kSampleHeaderBytes) || !HoldsSampleData(&walk, header)) ++cutSamples;
  }
  offsets += 4 * samples;
  uint64_t cutPatterns = 0;
  for (uint64_t i = 0; i < patterns; ++i) {
    uint64_t start = U32(offsets + 4 * i);
    if (start == 0) continue;  // an empty pattern, stored as no data
    if (!Holds(&walk, start, kPatternHeaderBytes) ||
        !Holds(&walk, start + kPatternHeaderBytes, U16(data + start))) {
      ++cutPatterns;
    }
  }
  bool cutMessage =
      (U16(data + 0x2E) & kSongMessageFlag) && !Holds(&walk, U32(data + 0x38), U16(data + 0x36));
  if (walk.stepsLeft == 0) return {};

  std::vector<std::string> parts;
  if (cutSamples > 0) parts.push_back(Part(cutSamples, samples, "samples"));
  if (cutPatterns > 0) parts.push_back(Part(cutPatterns, patterns, "patterns"));
  if (cutInstruments > 0) parts.push_back(Part(cutInstruments, instruments, "instruments"));
  if (cutMessage) parts.push_back("the song message");
  if (parts.empty()) return {};
  std::string described = walk.endKnown ? "of the " + std::to_string(walk.describedEnd) + " bytes"
                                        : "bytes, before the end of what";
  const char* verb = parts.size() == 1 && cutMessage ? " is" : " are";
  return {"the file ends after " + std::to_string(size) + " " + described +
          " its headers describe: " + Listed(parts) + verb + " cut short or missing"};
}
