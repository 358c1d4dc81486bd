// BASS_Init: the output device on SDL's audio, 16-bit signed stereo at the
// requested rate, mixed in SDL's audio callback.
#include "openmpt/layer_state.h"
#include "testing/bass_seams.h"

#include <cstdlib>

namespace {

const DWORD kDefaultRate = 44100;
const Uint16 kCallbackFrames = 1024;

void SDLCALL FillOutput(void*, Uint8* stream, int length) {
  MixPlayingChannels(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}

// Opens SDL's default output, paused. Returns 0 when it cannot be opened.
SDL_AudioDeviceID OpenOutput(DWORD rate) {
  // Starting audio starts SDL's events, which would otherwise take SIGINT and
  // SIGTERM for an SDL_QUIT event that nothing here reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kCallbackFrames;
  wanted.callback = FillOutput;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (output == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  return output;
}

// Called with the control lock held.
void CloseOutput(BassLayerState& state) {
  if (state.output == 0) return;
  SDL_CloseAudioDevice(state.output);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state.output = 0;
}

// Stops the output before the process's libraries are torn down, as the
// library does when it is unloaded.
void CloseOutputAtExit() {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  CloseOutput(state);
}

}  // namespace

extern "C" BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD, HWND, const void*) {
  if (device == -1) device = BASS_LAYER_DEFAULT_DEVICE;
  if (device < 0 || device >= BASS_LAYER_DEVICE_COUNT) {
    SetLastBassError(BASS_LAYER_ERROR_DEVICE);
    return FALSE;
  }
  if (freq == 0) freq = kDefaultRate;
  if (freq > 384000) {
    SetLastBassError(BASS_ERROR_ILLPARAM);
    return FALSE;
  }

  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (!state.deviceOpen[device] && device == BASS_LAYER_DEFAULT_DEVICE) {
    SDL_AudioDeviceID output = OpenOutput(freq);
    if (output == 0) {
      SetLastBassError(BASS_LAYER_ERROR_DRIVER);
      return FALSE;
    }
    {
      std::lock_guard<std::mutex> mix(state.mix);
      state.outputRate = static_cast<int32_t>(freq);
    }
    state.output = output;
    static bool closesAtExit = std::atexit(CloseOutputAtExit) == 0;
    (void)closesAtExit;
    SDL_PauseAudioDevice(output, 0);
  }
  state.deviceOpen[device] = true;
  state.currentDevice = device;
  state.initialised = true;
  SetLastBassError(BASS_OK);
  return TRUE;
}

extern "C" void BassTestingShutdown(void) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  CloseOutput(state);
  for (int device = 0; device < BASS_LAYER_DEVICE_COUNT; ++device) state.deviceOpen[device] = false;
  state.currentDevice = BASS_LAYER_NO_SOUND_DEVICE;
  state.initialised = false;
  ForgetForcedLoadFailure();

  std::lock_guard<std::mutex> mix(state.mix);
  for (auto& entry : state.channels) openmpt_module_destroy(entry.second.module);
  state.channels.clear();
  state.outputRate = 0;
}
