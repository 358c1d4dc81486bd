// What the audio library tells beyond the operations of BASS, for tools that
// play a module whatever it lacks: the warnings of the latest BASS_MusicLoad
// on this thread that loaded a module despite damage, such as a file that
// ends before the data its headers point to. Each is one line without a
// full stop; NULL past the last. They stay until the next load.
#ifndef POMREL_BASS_LOAD_WARNINGS_H
#define POMREL_BASS_LOAD_WARNINGS_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

const char* WINAPI BassMusicLoadWarning(DWORD index);

#ifdef __cplusplus
}
#endif

#endif
