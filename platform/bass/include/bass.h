// The audio library: version check, output device, module loading and
// playback. Only the operations and constants the presentation uses.
#ifndef POMREL_PLATFORM_BASS_H
#define POMREL_PLATFORM_BASS_H

#include <windows.h>

typedef DWORD HMUSIC;

// BASS_MusicLoad flags.
#define BASS_MUSIC_LOOP 4

// Error codes, as BASS_ErrorGetCode reports them.
#define BASS_OK 0
#define BASS_ERROR_MEM 1
#define BASS_ERROR_FILEOPEN 2
#define BASS_ERROR_FORMAT 6
#define BASS_ERROR_INIT 8
#define BASS_ERROR_ILLPARAM 20
#define BASS_ERROR_NO3D 21
#define BASS_ERROR_NOTAVAIL 37
#define BASS_ERROR_FILEFORM 41
#define BASS_ERROR_SPEAKER 42
#define BASS_ERROR_UNKNOWN (-1)

#ifdef __cplusplus
extern "C" {
#endif

// The library's version: the major number in the low word, the minor in the high word.
DWORD WINAPI BASS_GetVersion(void);

// Opens output device `device` (1: the default device, 0: "no sound") at `freq` Hz.
// Calling it again for the open device succeeds and leaves the device as it is.
BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const void* clsid);

// Loads a module from the file named by `file`, or from the memory `file` points at when
// `mem` is true, reading `length` bytes from `offset` (0: to the end of the file).
// Returns 0 on failure.
HMUSIC WINAPI BASS_MusicLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags,
                             DWORD freq);

// Starts mixing a loaded module into the output, from its start when `restart` is true.
BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart);

// The error code of the latest call on this thread, BASS_OK after a success.
int WINAPI BASS_ErrorGetCode(void);

#ifdef __cplusplus
}
#endif

#endif
