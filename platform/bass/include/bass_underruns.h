// What the audio library tells beyond the operations of BASS, for tools that
// report on a run: how often, since the process started, its output could
// not deliver in time, so that the sound broke off.
#ifndef POMREL_BASS_UNDERRUNS_H
#define POMREL_BASS_UNDERRUNS_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

DWORD WINAPI BassOutputUnderruns(void);

#ifdef __cplusplus
}
#endif

#endif
