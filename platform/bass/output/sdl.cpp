// The output on SDL's audio: SDL's default device, mixed in SDL's audio callback.
#include "core/layer_state.h"
#include "output/audio_output.h"

#include <SDL.h>

namespace {

const Uint16 kCallbackFrames = 1024;

SDL_AudioDeviceID output = 0;
// Set by the output's thread once it runs at the normal priority; cleared
// before each device (and so each new thread) is opened.
bool atNormalPriority = false;

// SDL runs its audio thread at the time-critical priority, on Linux nice -20
// where the process may set it. The mixer needs half a percent of a core
// and has a buffer of 23 ms; at that priority each of its 43 wake-ups a
// second preempts one of the threads Mesa renders with, and when those keep
// the cores busy the frame rate drops by a sixth (docs/benchmarks.md). The
// thread that fills the buffer therefore runs at the normal priority.
void SDLCALL FillOutput(void*, Uint8* stream, int length) {
  if (!atNormalPriority) {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_NORMAL);
    atNormalPriority = true;
  }
  MixPlayingChannels(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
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
  atNormalPriority = false;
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
  if (output != 0) SDL_PauseAudioDevice(output, paused ? 1 : 0);
}
