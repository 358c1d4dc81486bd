// Seams through which tests steer the audio library.
#ifndef POMREL_BASS_TESTING_SEAMS_H
#define POMREL_BASS_TESTING_SEAMS_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Makes BASS_GetVersion report `version`; 0 restores the library's own.
void BassTestingSetVersion(DWORD version);

// Makes the next BASS_MusicLoad fail with `code` (any value, 0 included)
// before it looks at its arguments.
void BassTestingFailNextMusicLoad(int code);

// Stops (or resumes) the output device's own mixing, for programs that mix
// through MixPlayingChannels themselves.
void BassTestingPauseOutput(BOOL paused);

// Stops and frees every module, closes the output device and forgets every
// BASS_Init and armed failure, and keeps no more load warnings
// (BassKeepMusicLoadWarnings), as at process start. A disk driver's file is
// complete afterwards.
void BassTestingShutdown(void);

// Frees every loaded module, as if none had been loaded; the device stays.
void BassTestingFreeModules(void);

// Mixes `frames` stereo frames of every playing channel into `interleaved`,
// as the output does.
void BassTestingMix(int16_t* interleaved, size_t frames);

#ifdef __cplusplus
}
#endif

#endif
