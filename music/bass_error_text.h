// What the user is told about each error code of BASS_MusicLoad.
#ifndef POMREL_MUSIC_BASS_ERROR_TEXT_H
#define POMREL_MUSIC_BASS_ERROR_TEXT_H

struct BassErrorText {
  int code;
  const char* message;
  const char* caption;
};

// The row for `code`; a code without a row of its own gets the row for unknown codes.
const BassErrorText* FindBassErrorText(int code);

#endif
