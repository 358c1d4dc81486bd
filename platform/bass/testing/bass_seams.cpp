// The seams through which tests, benchmarks and fuzzers steer the audio
// library: they set what the core reads (core/layer_state.h) and call what
// the core does, and are linked only into those programs.
#include "testing/bass_seams.h"

#include "core/layer_state.h"
#include "output/audio_output.h"

extern "C" void BassTestingSetVersion(DWORD version) { LayerState().versionOverride = version; }

extern "C" void BassTestingFailNextMusicLoad(int code) {
  BassLayerState& state = LayerState();
  state.forcedLoadError = code;
  state.loadFailureArmed = true;
}

namespace {

// Frees every loaded module; the caller holds the mix lock.
void FreeModules(BassLayerState& state) {
  for (auto& entry : state.channels) openmpt_module_destroy(entry.second.module);
  state.channels.clear();
}

}  // namespace

extern "C" void BassTestingPauseOutput(BOOL paused) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (state.outputOpen) PauseAudioOutput(paused != FALSE);
}

extern "C" void BassTestingShutdown(void) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (state.outputOpen) CloseAudioOutput();
  state.outputOpen = false;
  for (int device = 0; device < BASS_LAYER_DEVICE_COUNT; ++device) state.deviceOpen[device] = false;
  state.currentDevice = BASS_LAYER_NO_SOUND_DEVICE;
  state.initialised = false;
  state.loadFailureArmed = false;

  std::lock_guard<std::mutex> mix(state.mix);
  FreeModules(state);
  state.outputRate = 0;
}

extern "C" void BassTestingFreeModules(void) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> mix(state.mix);
  FreeModules(state);
}

extern "C" void BassTestingMix(int16_t* interleaved, size_t frames) {
  MixPlayingChannels(interleaved, frames);
}
