/*
 * Starts the module or explains why it did not load, reading the error code before another BASS
 * call can replace it.
 */
#include "music.h"

#include <windows.h>

#include "bass.h"
#include "bass_error_text.h"

void StartMusic(void) {
  HMUSIC music = BASS_MusicLoad(FALSE, kPresentationModule, 0, 0, BASS_MUSIC_LOOP, 0);
  if (music != 0) {
    BASS_ChannelPlay(music, FALSE);
    return;
  }
  const BassErrorText* text = FindBassErrorText(BASS_ErrorGetCode());
  MessageBoxA(NULL, text->message, text->caption, MB_OK | MB_SYSTEMMODAL);
}
