// The audio library's BASS_MusicLoad on libFuzzer's bytes as a module in memory,
// then a second of the mixer's output at 44100 Hz when it loaded.
#include <bass.h>

#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "testing/bass_seams.h"

static const size_t kSecondOfFrames = 44100;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!BASS_Init(1, 44100, 0, NULL, NULL)) abort();
  // The harness mixes itself; the output's thread would only mix the same modules again.
  BassTestingPauseOutput(TRUE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // from memory a length of 0 is a wrong argument, not a module
  HMUSIC music = BASS_MusicLoad(TRUE, data, 0, (DWORD)size, BASS_MUSIC_LOOP, 0);
  int code = BASS_ErrorGetCode();
  if (music == 0) {
    if (code != BASS_ERROR_FILEFORM && code != BASS_ERROR_MEM) abort();
    return 0;
  }
  if (code != BASS_OK || !BASS_ChannelPlay(music, FALSE)) abort();
  static std::vector<int16_t> output(kSecondOfFrames * 2);
  BassTestingMix(output.data(), kSecondOfFrames);
  // The library keeps every loaded module for the life of the process, as
  // the presentation needs; between inputs the harness frees them.
  BassTestingFreeModules();
  return 0;
}
