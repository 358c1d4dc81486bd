// sound-check RECORDING [MODULE]: reads a recording of the presentation's
// sound, either raw signed 16-bit little-endian stereo at 44.1 kHz (what SDL's
// disk audio driver writes for our audio library) or a WAV file of 16-bit PCM
// at any rate (what ALSA's file plugin writes), and prints, one per line:
// seconds=..., rms=... (0..1), first_sound_ms=..., longest_gap_ms=... (the
// longest run of near-silence after the first sound), first_output_ms=...
// (the first frame that is not exact digital silence: where a player began,
// since the tune sounds from its first frame), dropouts=... and
// longest_dropout_ms=... (runs of exact digital silence of 5 ms or more
// between the first and the last sound: what an output that could not
// deliver in time leaves in a recording of its sink; the tune has none), and
// dropout_starts_ms=... (where each run begins, by commas).
//
// Given a MODULE, it also renders that module with libopenmpt, looping, at
// the recording's rate and prints render_match=... (-1..1): how closely the
// recording's loudness from its first sound on follows the render's, at the
// best start within the first five seconds. In place of the module it takes a
// WAV file of a render by another player (openmpt123 --render). The recording of a player that
// plays the module is 0.9 or more; another module or noise is far below.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "file_bytes.h"

namespace {

struct Recording {
  int rate = 44100;
  std::vector<int16_t> samples;  // interleaved stereo
};

uint32_t Le32(const unsigned char* b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t Le16(const unsigned char* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

// A WAV file's "fmt " and "data" chunks; the data is read to the end of the
// file, since a recorder that is stopped may never write its final size.
bool ReadWav(const std::vector<unsigned char>& file, Recording* out) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  size_t at = 12;
  int channels = 0, bits = 0;
  while (at + 8 <= file.size()) {
    const unsigned char* chunk = file.data() + at;
    uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 8 + 16 <= file.size()) {
      channels = Le16(chunk + 10);
      out->rate = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (channels != 2 || bits != 16) {
        std::fprintf(stderr, "sound-check: only 16-bit stereo WAV is read (%d channels, %d bits)\n",
                     channels, bits);
        return false;
      }
      size_t bytes = (file.size() - at - 8) / 4 * 4;
      out->samples.resize(bytes / 2);
      for (size_t i = 0; i < out->samples.size(); ++i) {
        out->samples[i] = static_cast<int16_t>(Le16(chunk + 8 + 2 * i));
      }
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>* data) {
  bool read = false;
  *data = ReadFileBytes(path, &read);
  if (!read) std::perror(path);
  return read;
}

bool ReadRecording(const char* path, Recording* out) {
  std::vector<unsigned char> file;
  if (!ReadWholeFile(path, &file)) return false;
  if (file.size() >= 4 && std::memcmp(file.data(), "RIFF", 4) == 0) return ReadWav(file, out);
  out->samples.resize(file.size() / 4 * 2);
  for (size_t i = 0; i < out->samples.size(); ++i) {
    out->samples[i] = static_cast<int16_t>(Le16(file.data() + 2 * i));
  }
  return true;
}

bool RenderModule(const std::vector<unsigned char>& data, const char* path, int rate, size_t frames,
                  std::vector<int16_t>* out) {
  openmpt_module* module =
      openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr);
  if (module == nullptr) {
    std::fprintf(stderr, "sound-check: %s is not a module libopenmpt plays\n", path);
    return false;
  }
  openmpt_module_set_repeat_count(module, -1);
  out->assign(frames * 2, 0);
  size_t done = 0;
  while (done < frames) {
    size_t piece = std::min<size_t>(4096, frames - done);
    size_t rendered =
        openmpt_module_read_interleaved_stereo(module, rate, piece, out->data() + done * 2);
    if (rendered == 0) break;
    done += rendered;
  }
  openmpt_module_destroy(module);
  return true;
}

// What the recording is compared with: a WAV file that holds a render of the
// module by another player (openmpt123's, at the recording's rate), or the
// module itself, rendered here.
bool ReadRender(const char* path, int rate, size_t frames, std::vector<int16_t>* out) {
  std::vector<unsigned char> file;
  if (!ReadWholeFile(path, &file)) return false;
  if (file.size() < 4 || std::memcmp(file.data(), "RIFF", 4) != 0) {
    return RenderModule(file, path, rate, frames, out);
  }
  Recording render;
  if (!ReadWav(file, &render)) return false;
  if (render.rate != rate) {
    std::fprintf(stderr, "sound-check: the render %s is at %d Hz, the recording at %d Hz\n", path,
                 render.rate, rate);
    return false;
  }
  *out = std::move(render.samples);
  return true;
}

// Loudness every `hop` frames over windows of four hops.
std::vector<double> Envelope(const std::vector<int16_t>& samples, size_t firstFrame, size_t hop) {
  std::vector<double> envelope;
  size_t frames = samples.size() / 2;
  for (size_t start = firstFrame; start + 4 * hop <= frames; start += hop) {
    double sum = 0;
    for (size_t i = start * 2; i < (start + 4 * hop) * 2; ++i)
      sum += double(samples[i]) * samples[i];
    envelope.push_back(std::sqrt(sum / (8.0 * hop)));
  }
  return envelope;
}

double Correlation(const double* a, const double* b, size_t n) {
  if (n < 2) return -1;
  double meanA = 0, meanB = 0;
  for (size_t i = 0; i < n; ++i) {
    meanA += a[i];
    meanB += b[i];
  }
  meanA /= n;
  meanB /= n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - meanA) * (b[i] - meanB);
    aa += (a[i] - meanA) * (a[i] - meanA);
    bb += (b[i] - meanB) * (b[i] - meanB);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -1;
}

// The best correlation of the recording's envelope from its first sound to
// its last (a recorder that runs on after the player records silence) with
// the render's envelope started anywhere within its first five seconds.
double RenderMatch(const Recording& recording, long firstSound, long lastSound,
                   const char* modulePath) {
  const size_t hop = static_cast<size_t>(recording.rate) / 100;  // 10 ms
  const size_t searched = 500;                                   // five seconds of hops
  size_t frames = recording.samples.size() / 2;
  std::vector<int16_t> render;
  if (!ReadRender(modulePath, recording.rate, frames + searched * hop, &render)) return -1;
  std::vector<int16_t> sounding(recording.samples.begin(),
                                recording.samples.begin() + 2 * (lastSound + 1));
  std::vector<double> heard = Envelope(sounding, static_cast<size_t>(firstSound), hop);
  std::vector<double> played = Envelope(render, 0, hop);
  double best = -1;
  for (size_t lag = 0; lag < searched && lag + heard.size() <= played.size(); ++lag) {
    best = std::max(best, Correlation(heard.data(), played.data() + lag, heard.size()));
  }
  return best;
}

struct Dropouts {
  long firstFrame = -1;  // the first frame that is not exact digital silence
  long count = 0;
  long longestFrames = 0;
  std::vector<long> startFrames;
};

Dropouts FindDropouts(const Recording& recording) {
  const long frames = static_cast<long>(recording.samples.size() / 2);
  const long shortest = recording.rate * 5 / 1000;
  auto zero = [&](long f) {
    return recording.samples[2 * f] == 0 && recording.samples[2 * f + 1] == 0;
  };
  long first = 0, last = frames - 1;
  while (first < frames && zero(first)) ++first;
  while (last > first && zero(last)) --last;
  Dropouts found;
  if (first < frames) found.firstFrame = first;
  long runStart = -1;
  for (long f = first; f <= last; ++f) {
    if (zero(f)) {
      if (runStart < 0) runStart = f;
      continue;
    }
    if (runStart >= 0 && f - runStart >= shortest) {
      ++found.count;
      found.longestFrames = std::max(found.longestFrames, f - runStart);
      found.startFrames.push_back(runStart);
    }
    runStart = -1;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: sound-check RECORDING [MODULE|RENDER.wav]\n");
    return 2;
  }
  Recording recording;
  if (!ReadRecording(argv[1], &recording)) return 1;
  const int kSilence = 64;  // of 32767: below this a frame counts as silent
  long frames = static_cast<long>(recording.samples.size() / 2);
  long firstSound = -1, lastSound = -1;
  long gapStart = -1;
  long longestGap = 0;
  double sumSquares = 0;
  for (long f = 0; f < frames; ++f) {
    int left = recording.samples[2 * f], right = recording.samples[2 * f + 1];
    bool silent = std::abs(left) < kSilence && std::abs(right) < kSilence;
    sumSquares += double(left) * left + double(right) * right;
    if (!silent) {
      if (firstSound < 0) firstSound = f;
      lastSound = f;
      if (gapStart >= 0 && f - gapStart > longestGap) longestGap = f - gapStart;
      gapStart = -1;
    } else if (firstSound >= 0 && gapStart < 0) {
      gapStart = f;
    }
  }
  if (gapStart >= 0 && frames - gapStart > longestGap) longestGap = frames - gapStart;
  double rms = frames > 0 ? std::sqrt(sumSquares / (2.0 * frames)) / 32768.0 : 0.0;
  const long rate = recording.rate;
  std::printf("seconds=%.3f\nrms=%.5f\nfirst_sound_ms=%ld\nlongest_gap_ms=%ld\n",
              double(frames) / rate, rms, firstSound < 0 ? -1 : firstSound * 1000 / rate,
              longestGap * 1000 / rate);
  Dropouts dropouts = FindDropouts(recording);
  std::printf("first_output_ms=%ld\ndropouts=%ld\nlongest_dropout_ms=%ld\ndropout_starts_ms=",
              dropouts.firstFrame < 0 ? -1 : dropouts.firstFrame * 1000 / rate, dropouts.count,
              dropouts.longestFrames * 1000 / rate);
  for (size_t i = 0; i < dropouts.startFrames.size(); ++i) {
    std::printf("%s%ld", i > 0 ? "," : "", dropouts.startFrames[i] * 1000 / rate);
  }
  std::printf("\n");
  if (argc == 3) {
    double match = firstSound < 0 ? -1 : RenderMatch(recording, firstSound, lastSound, argv[2]);
    std::printf("render_match=%.3f\n", match);
  }
  return 0;
}
