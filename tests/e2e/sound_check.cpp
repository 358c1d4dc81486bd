// sound-check FILE: reads raw signed 16-bit little-endian stereo samples at
// 44.1 kHz (what SDL's disk audio driver writes for our audio library) and
// prints, one per line: seconds=..., rms=... (0..1), first_sound_ms=..., and
// longest_gap_ms=... (the longest run of near-silence after the first sound).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound-check FILE\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const int kRate = 44100;
  const int kSilence = 64;  // of 32767: below this a frame counts as silent
  std::vector<int16_t> frame(2);
  long frames = 0;
  long firstSound = -1;
  long gapStart = -1;
  long longestGap = 0;
  double sumSquares = 0;
  while (std::fread(frame.data(), sizeof(int16_t), 2, in) == 2) {
    bool silent = std::abs(frame[0]) < kSilence && std::abs(frame[1]) < kSilence;
    sumSquares += double(frame[0]) * frame[0] + double(frame[1]) * frame[1];
    if (!silent) {
      if (firstSound < 0) firstSound = frames;
      if (gapStart >= 0 && frames - gapStart > longestGap) longestGap = frames - gapStart;
      gapStart = -1;
    } else if (firstSound >= 0 && gapStart < 0) {
      gapStart = frames;
    }
    ++frames;
  }
  std::fclose(in);
  if (gapStart >= 0 && frames - gapStart > longestGap) longestGap = frames - gapStart;
  double rms = frames > 0 ? std::sqrt(sumSquares / (2.0 * frames)) / 32768.0 : 0.0;
  std::printf("seconds=%.3f\nrms=%.5f\nfirst_sound_ms=%ld\nlongest_gap_ms=%ld\n",
              double(frames) / kRate, rms, firstSound < 0 ? -1 : firstSound * 1000 / kRate,
              longestGap * 1000 / kRate);
  return 0;
}
