// BassTestingPauseOutput on the SDL output: the device stops asking for
// pieces, so that a program may mix through BassTestingMix alone.
#include <SDL.h>

#include "core/layer_state.h"
#include "output/sdl_output.h"
#include "testing/bass_seams.h"

extern "C" void BassTestingPauseOutput(BOOL paused) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (!state.outputOpen || bass_sdl::output == 0) return;
  if (!paused) {
    // A pause is no underrun: the count starts again from the resumption.
    SDL_LockAudioDevice(bass_sdl::output);
    bass_sdl::requestTimes.Restart();
    SDL_UnlockAudioDevice(bass_sdl::output);
  }
  SDL_PauseAudioDevice(bass_sdl::output, paused ? 1 : 0);
}
