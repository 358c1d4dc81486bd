// What the audio library tells beyond the operations of BASS, for tools that
// say why there is no sound: why the output device could not be opened the
// last time BASS_Init failed to open it, in the output's own words (SDL's
// error, waveOut's text); "" when it never failed.
#ifndef POMREL_BASS_OUTPUT_FAILURE_H
#define POMREL_BASS_OUTPUT_FAILURE_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

const char* WINAPI BassOutputFailure(void);

#ifdef __cplusplus
}
#endif

#endif
