// The output on SDL's audio: SDL's default device, mixed in SDL's audio callback.
#include "core/layer_state.h"
#include "output/audio_output.h"
#include "output/request_time_underruns.h"
#include "output/sdl_output.h"

#include <SDL.h>

#include <atomic>
#include <string>

namespace bass_sdl {

SDL_AudioDeviceID output = 0;
RequestTimeUnderruns requestTimes;

}  // namespace bass_sdl

using bass_sdl::output;
using bass_sdl::requestTimes;

namespace {

// 4096 frames, 93 ms at 44.1 kHz. SDL asks PulseAudio for a buffer of one
// piece, so a piece is also how long the audio thread may be late before
// the sound breaks. With 1024 frames a loaded machine broke it a dozen times
// a run; with 4096 not once in the runs measured, and the music still starts
// within 40 ms of the first frame, while 8192 frames took 130 ms
// (docs/benchmarks.md, docs/reliability.md).
const Uint16 kCallbackFrames = 4096;

int outputRate = 0;
std::atomic<uint32_t> underruns{0};

// Set by the output's thread once it runs at its priority; cleared before
// each device (and so each new thread) is opened.
bool priorityChosen = false;

std::string openFailure;

// Keeps SDL's reason before SDL_QuitSubSystem, which may replace it.
bool FailOpen() {
  openFailure = SDL_GetError();
  return false;
}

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
  double seconds = static_cast<double>(SDL_GetPerformanceCounter()) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  if (requestTimes.UnderrunBefore(seconds, frames, outputRate)) underruns.fetch_add(1);
  MixPlayingChannels(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

bool OpenAudioOutput(uint32_t rate) {
  // Starting audio starts SDL's events, which would otherwise take SIGINT and
  // SIGTERM for an SDL_QUIT event that nothing here reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return FailOpen();
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kCallbackFrames;
  wanted.callback = FillOutput;
  SDL_AudioSpec obtained{};
  priorityChosen = false;
  outputRate = static_cast<int>(rate);
  requestTimes.Restart();
  // No changes allowed: SDL converts to whatever the hardware takes.
  output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (output == 0) {
    FailOpen();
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

// SDL gives no way to drop what it has handed to the device: at most a piece
// of silence (93 ms) and PulseAudio's own buffer are heard before the music.
void RestartAudioOutput() {}

const char* AudioOutputFailure() { return openFailure.c_str(); }

uint32_t AudioOutputUnderruns() { return underruns.load(); }
