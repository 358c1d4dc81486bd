// What the audio library tells beyond the operations of BASS, for tools that
// play a module whatever it lacks: the warnings of the latest BASS_MusicLoad
// on this thread that loaded a module despite damage, such as a file that
// ends before the data its headers point to. Each is one line without a
// full stop; NULL past the last. They stay until the next load.
//
// Finding them takes a look through the whole file, which a program that
// only plays (the presentation) does not need: loads keep no warnings until
// a program asks for them with BassKeepMusicLoadWarnings(TRUE), which holds
// for every load after it, on any thread, until FALSE.
#ifndef POMREL_BASS_LOAD_WARNINGS_H
#define POMREL_BASS_LOAD_WARNINGS_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

void WINAPI BassKeepMusicLoadWarnings(BOOL keep);
const char* WINAPI BassMusicLoadWarning(DWORD index);

#ifdef __cplusplus
}
#endif

#endif
