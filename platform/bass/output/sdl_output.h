// What the SDL output (sdl.cpp) keeps of the device it opened, for the
// files that work on that device beside it: the seams' pause
// (testing/sdl_output_pause.cpp). The core's calls go through
// audio_output.h.
#ifndef POMREL_BASS_OUTPUT_SDL_OUTPUT_H
#define POMREL_BASS_OUTPUT_SDL_OUTPUT_H

#include <SDL.h>

#include "output/request_time_underruns.h"

namespace bass_sdl {

// The open device; 0 while none is.
extern SDL_AudioDeviceID output;

// How the device's pieces were asked for. The audio thread counts with it,
// so any other thread touches it only under SDL_LockAudioDevice.
extern RequestTimeUnderruns requestTimes;

}  // namespace bass_sdl

#endif
