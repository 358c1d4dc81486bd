// The audio library's state, shared by the calling thread and the output's
// audio thread.
//
// Two locks guard it. `control` serialises the device calls (BASS_Init and the
// shutdown seam) and guards the device fields; the output device is only ever
// opened, paused or closed while holding `control`. `mix` guards the channel
// table and the output rate; the audio thread takes it to mix, so the output
// may not be paused or closed while holding it (both wait for the audio
// thread to finish the piece it is mixing).
#ifndef POMREL_BASS_CORE_LAYER_STATE_H
#define POMREL_BASS_CORE_LAYER_STATE_H

#include <bass.h>

#include <libopenmpt/libopenmpt.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

// Codes the library reports beyond those the presentation names.
#define BASS_LAYER_ERROR_DRIVER 3
#define BASS_LAYER_ERROR_HANDLE 5
#define BASS_LAYER_ERROR_DEVICE 23

// The device that "no sound" stands for, and the default output device.
#define BASS_LAYER_NO_SOUND_DEVICE 0
#define BASS_LAYER_DEFAULT_DEVICE 1
#define BASS_LAYER_DEVICE_COUNT 2

struct MusicChannel {
  openmpt_module* module;
  bool playing;
};

struct BassLayerState {
  std::mutex control;
  bool initialised;
  int currentDevice;
  bool deviceOpen[BASS_LAYER_DEVICE_COUNT];
  bool outputOpen;

  std::mutex mix;
  int32_t outputRate;
  std::map<DWORD, MusicChannel> channels;
  DWORD nextHandle;
};

BassLayerState& LayerState();

// Records the outcome of a call for BASS_ErrorGetCode on this thread.
void SetLastBassError(int code);

// Renders `frames` stereo frames of every playing channel, summed, into
// `interleaved` (16-bit signed, left then right). Takes the mix lock.
void MixPlayingChannels(int16_t* interleaved, size_t frames);

#endif
