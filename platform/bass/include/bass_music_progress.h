// What the audio library tells beyond the operations of BASS, for tools that
// show a module's progress: where the module is in its song and how long one
// pass through the song lasts, in seconds. A looping module's position goes
// back when the song starts again. FALSE for a handle that is no module.
#ifndef POMREL_BASS_MUSIC_PROGRESS_H
#define POMREL_BASS_MUSIC_PROGRESS_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

BOOL WINAPI BassMusicProgress(DWORD handle, double* position, double* length);

#ifdef __cplusplus
}
#endif

#endif
