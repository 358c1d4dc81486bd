/*
 * Turns an error code into the text and caption of a message box by searching a constant table
 * from the top. The rows returned are static, so callers may keep the pointer and must not free
 * it.
 */
#include "bass_error_text.h"

#include "bass.h"

static const BassErrorText kBassErrorTexts[] = {
    {BASS_ERROR_MEM, "There is insufficent memory.", "Bass error"},
    {BASS_ERROR_FILEOPEN, "The file could not be opened.", "Bass error"},
    {BASS_ERROR_FORMAT,
     "The sample format is not supported by the device/drivers. If the stream is more than stereo "
     "or the BASS_SAMPLE_FLOAT flag is used, it could be that they are not supported (ie. no WDM "
     "drivers).",
     "Bass error"},
    {BASS_ERROR_INIT, "BASS_Init has not been successfully called.", "Bass error"},
    {BASS_ERROR_ILLPARAM, "The length must be specified when streaming from memory.", "Bass error"},
    {BASS_ERROR_NO3D, "Couldn't initialize 3D support for the stream.", "Bass error"},
    {BASS_ERROR_NOTAVAIL,
     "Only decoding streams (BASS_STREAM_DECODE) are allowed when using the \"no sound\" device.",
     "Bass error"},
    {BASS_ERROR_FILEFORM, "The file's format is not recognised/supported.", "Bass error"},
    {BASS_ERROR_SPEAKER,
     "The device/drivers do not support the requested speaker(s), or you're attempting to assign "
     "a stereo stream to a mono speaker.",
     "Bass error"},
    {BASS_ERROR_UNKNOWN, "Some other mystery problem!", "Bass error"},
};

// Kept outside the table, so its code of 0 takes no part in the search.
static const BassErrorText kUnknownCodeText = {0, "Uh? Wtf?", "Hm."};

const BassErrorText* FindBassErrorText(int code) {
  // Iterates by reference because the row's address is returned; the address of a loop copy would
  // dangle.
  for (const BassErrorText& row : kBassErrorTexts) {
    if (row.code == code) return &row;
  }
  // The result is never null, which lets StartMusic read its fields without a check.
  return &kUnknownCodeText;
}
