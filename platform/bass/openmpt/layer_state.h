// The audio library's state, shared by the calling thread and SDL's audio thread.
//
// Two locks guard it. `control` serialises the device calls (BASS_Init and the
// shutdown seam) and guards the device fields; SDL is only ever called while
// holding `control`. `mix` guards the channel table and the output rate; the
// audio callback takes it, so no SDL call may be made while holding it (SDL
// holds its device lock around the callback, and pausing or closing the
// device waits for that lock).
#ifndef POMREL_BASS_OPENMPT_LAYER_STATE_H
#define POMREL_BASS_OPENMPT_LAYER_STATE_H

#include <bass.h>

#include <SDL.h>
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
  SDL_AudioDeviceID output;

  std::mutex mix;
  int32_t outputRate;
  std::map<DWORD, MusicChannel> channels;
  DWORD nextHandle;
};

BassLayerState& LayerState();

// Records the outcome of a call for BASS_ErrorGetCode on this thread.
void SetLastBassError(int code);

// Cancels a failure armed through BassTestingFailNextMusicLoad.
void ForgetForcedLoadFailure();

// Renders `frames` stereo frames of every playing channel, summed, into
// `interleaved` (16-bit signed, left then right). Takes the mix lock.
void MixPlayingChannels(int16_t* interleaved, size_t frames);

#endif
