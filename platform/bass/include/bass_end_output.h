// What the audio library offers beyond the operations of BASS, for tools
// that end by a signal, after which nothing else would close the output:
// stops the sound and closes the output device as the library does when the
// process ends, and says as it then does how often the sound broke off, if
// it did. The end of the process then does nothing more.
#ifndef POMREL_BASS_END_OUTPUT_H
#define POMREL_BASS_END_OUTPUT_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

void WINAPI BassEndOutput(void);

#ifdef __cplusplus
}
#endif

#endif
