// The one part of the audio library written once per platform: the output
// device that plays what the mixer renders, 16-bit signed stereo. The core
// calls these with its control lock held and never with its mix lock; the
// output's own audio thread pulls every piece it plays from
// MixPlayingChannels.
#ifndef POMREL_BASS_OUTPUT_AUDIO_OUTPUT_H
#define POMREL_BASS_OUTPUT_AUDIO_OUTPUT_H

#include <cstdint>

// Opens the platform's default output at `rate` Hz and starts it playing.
// False when it cannot be opened.
bool OpenAudioOutput(uint32_t rate);

// Stops the audio thread and closes the output; nothing when none is open.
void CloseAudioOutput();

// Drops what the device still holds to play, where the platform can, so that
// what the mixer renders next is heard at once: for the first channel to
// start, while the output has been playing silence.
void RestartAudioOutput();

// Why the output could not be opened the last time it failed, in the
// platform's own words; "" when it never failed.
const char* AudioOutputFailure();

// How often, since the process started, the output could not deliver a piece
// before the device had played everything it had: each time the sound broke.
uint32_t AudioOutputUnderruns();

#endif
