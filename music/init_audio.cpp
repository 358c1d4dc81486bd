/*
 * Compares the loaded library's version before calling BASS_Init, so a mismatch returns without
 * any device having been opened.
 */
#include "music.h"

#include <windows.h>

#include "bass.h"

static const DWORD kBassVersion21 = 0x00010002;

bool InitAudio(void) {
  if (BASS_GetVersion() != kBassVersion21) {
    MessageBoxA(NULL, "BASS version 2.1 was not loaded", "Incorrect BASS.DLL",
                MB_OK | MB_SYSTEMMODAL);
    return false;
  }
  if (!BASS_Init(1, 44100, 0, NULL, NULL)) {
    MessageBoxA(NULL, "Can't init bass :/", "Bass error!", MB_OK | MB_SYSTEMMODAL);
  }
  return true;
}
