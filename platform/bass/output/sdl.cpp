// The output on SDL's audio: SDL's default device, mixed in SDL's audio callback.
#include "core/layer_state.h"
#include "output/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>

namespace {

// 4096 frames, 93 ms at 44.1 kHz. SDL asks PulseAudio for a buffer of one
// piece, so a piece is also how long the audio thread may be late before
// the sound breaks. With 1024 frames a loaded machine broke it a dozen times
// a run; with 4096 not once in the runs measured, and the music still starts
// within 40 ms of the first frame, while 8192 frames took 130 ms
// (docs/benchmarks.md, docs/reliability.md).
const Uint16 kCallbackFrames = 4096;

SDL_AudioDeviceID output = 0;
int outputRate = 0;
std::atomic<uint32_t> underruns{0};

// Set by the output's thread once it runs at its priority; cleared before
// each device (and so each new thread) is opened.
bool priorityChosen = false;

// Whether the device ran dry before a piece was asked for. A device plays in
// real time: what it has played by now is at most what it was given, and,
// while it never ran dry, the time since it started. How far the time runs
// ahead of what was given stays within a band of the device's own: about one
// piece behind on PulseAudio, which holds about a piece when the next is
// asked for, give or take the 10 to 15 ms its requests vary by; level on
// SDL's disk driver. A device that ran dry stopped meanwhile, and the whole
// band moves up by as long as it stopped. So the band's floor, the least of
// the last eight pieces, is held against the floor it had: a floor 5 ms or
// more higher counts once, and the clock starts again from there. The floor
// may creep up by 100 ppm, as a device's clock may run that much slower. The
// first piece is asked for before the device starts, so the clock starts at
// the second, and the band settles over half a second.
class DryRunCounter {
 public:
  // Forgets the device's history: it starts again with the next piece.
  void Restart() { pieces_ = lastBreak_ = 0; }

  void Piece(Uint64 now, size_t frames, int rate) {
    double seconds = static_cast<double>(now) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (pieces_++ < 1) return;
    if (pieces_ == 2) {
      start_ = seconds;
      delivered_ = 0;
    }
    double ahead = (seconds - start_) * rate - static_cast<double>(delivered_);
    delivered_ += frames;
    if (pieces_ == 2) recent_.fill(ahead);
    recent_[pieces_ % recent_.size()] = ahead;
    double bandFloor = *std::min_element(recent_.begin(), recent_.end());
    if (seconds - start_ < kSettleSeconds) {
      floor_ = bandFloor;
      floorAt_ = seconds;
      return;
    }
    floor_ = std::min(floor_ + (seconds - floorAt_) * rate * kCreep, bandFloor);
    floorAt_ = seconds;
    double stopped = bandFloor - floor_;
    if (stopped >= kShortestDryRun * rate) {
      // A device that ran dry waits to fill up again before it plays on,
      // which moves the band a second time: within half a second that is
      // the same break.
      if (pieces_ > lastBreak_ + kSameBreakPieces) underruns.fetch_add(1);
      lastBreak_ = pieces_;
      start_ += stopped / rate;
      for (double& value : recent_) value -= stopped;
    }
  }

 private:
  static constexpr double kSettleSeconds = 1.0;
  static constexpr double kShortestDryRun = 0.005;
  static constexpr double kCreep = 5e-3;
  static constexpr uint64_t kSameBreakPieces = 6;
  uint64_t pieces_ = 0;
  uint64_t lastBreak_ = 0;
  uint64_t delivered_ = 0;
  double start_ = 0;
  double floor_ = 0;
  double floorAt_ = 0;
  std::array<double, 16> recent_ = {};
};

DryRunCounter dryRuns;

// The thread that fills the buffer runs at SDL's high priority (nice -10
// where the process may set it, through RTKit on a desktop): on a loaded
// machine the buffer then keeps up. SDL's own choice, the time-critical
// priority (nice -20), woke 43 times a second with the smaller pieces
// before, and each wake-up preempted one of the threads Mesa renders with,
// which cost a sixth of the frames; with pieces of 4096 frames it wakes 11
// times a second, and the frame rate stays (docs/benchmarks.md).
void SDLCALL FillOutput(void*, Uint8* stream, int length) {
  if (!priorityChosen) {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    priorityChosen = true;
  }
  size_t frames = static_cast<size_t>(length) / 4;
  dryRuns.Piece(SDL_GetPerformanceCounter(), frames, outputRate);
  MixPlayingChannels(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

bool OpenAudioOutput(uint32_t rate) {
  // Starting audio starts SDL's events, which would otherwise take SIGINT and
  // SIGTERM for an SDL_QUIT event that nothing here reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kCallbackFrames;
  wanted.callback = FillOutput;
  SDL_AudioSpec obtained{};
  priorityChosen = false;
  outputRate = static_cast<int>(rate);
  dryRuns.Restart();
  // No changes allowed: SDL converts to whatever the hardware takes.
  output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (output == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(output, 0);
  return true;
}

void CloseAudioOutput() {
  if (output == 0) return;
  SDL_CloseAudioDevice(output);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  output = 0;
}

void PauseAudioOutput(bool paused) {
  if (output == 0) return;
  if (!paused) {
    // A pause is no dry run: the count starts again from the resumption.
    SDL_LockAudioDevice(output);
    dryRuns.Restart();
    SDL_UnlockAudioDevice(output);
  }
  SDL_PauseAudioDevice(output, paused ? 1 : 0);
}

// SDL gives no way to drop what it has handed to the device: at most a piece
// of silence (93 ms) and PulseAudio's own buffer are heard before the music.
void RestartAudioOutput() {}

uint32_t AudioOutputUnderruns() { return underruns.load(); }
