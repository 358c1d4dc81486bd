// Points SDL's audio at a driver for one test and resets the audio library afterwards.
#ifndef POMREL_TESTS_BASS_AUDIO_ENVIRONMENT_H
#define POMREL_TESTS_BASS_AUDIO_ENVIRONMENT_H

#include <cstdlib>
#include <string>

#include "testing/bass_seams.h"

// Output goes nowhere (SDL's dummy driver).
inline void UseDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

// Output goes to the raw file `path` (SDL's disk driver, written as fast as it would play).
inline void UseDiskAudio(const std::string& path) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

// No output device can be opened.
inline void UseMissingAudioDriver() { setenv("SDL_AUDIODRIVER", "nonexistent", 1); }

inline void ResetAudioLibrary() {
  BassTestingShutdown();
  BassTestingSetVersion(0);
}

#endif
