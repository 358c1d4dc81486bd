// BASS_GetVersion and BASS_MusicLoad are defined twice: as programs ship them
// (core/entry_points.cpp, in bass_sdl and bass_waveout) and as the seams
// steer them (testing/bass_seams.cpp, in bass_sdl_seams). A program links one
// of the two libraries and so one of each; the shipped ones read nothing
// that a test could set. Both build on what is declared here.
#ifndef POMREL_BASS_CORE_ENTRY_POINTS_H
#define POMREL_BASS_CORE_ENTRY_POINTS_H

#include <bass.h>

// 2.1: the major number in the low word, the minor in the high word.
const DWORD kLibraryVersion = 0x00010002;

// What BASS_MusicLoad does: the module of the file or memory block, as a new
// channel; 0 with the error code set when there is none.
HMUSIC LoadMusic(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);

// Ends a load that failed with `code`: it leaves no warnings
// (bass_load_warnings.h), and BASS_ErrorGetCode gives `code`.
HMUSIC FailMusicLoad(int code);

#endif
