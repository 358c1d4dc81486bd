// The seams through which tests, benchmarks and fuzzers steer the audio
// library, linked only into those programs (bass_sdl_seams). What they steer
// is kept here, and read by this library's own BASS_GetVersion and
// BASS_MusicLoad (core/entry_points.h); the rest they do through the core's
// state (core/layer_state.h) and its output.
#include "testing/bass_seams.h"

#include <bass_load_warnings.h>

#include <atomic>

#include "core/entry_points.h"
#include "core/layer_state.h"
#include "output/audio_output.h"

namespace {

// As at process start, they change nothing.
std::atomic<DWORD> versionOverride{0};
std::atomic<bool> loadFailureArmed{false};
std::atomic<int> forcedLoadError{0};

}  // namespace

extern "C" DWORD WINAPI BASS_GetVersion(void) {
  SetLastBassError(BASS_OK);
  DWORD reported = versionOverride;
  return reported != 0 ? reported : kLibraryVersion;
}

extern "C" HMUSIC WINAPI BASS_MusicLoad(BOOL mem, const void* file, DWORD offset, DWORD length,
                                        DWORD flags, DWORD) {
  if (loadFailureArmed.exchange(false)) return FailMusicLoad(forcedLoadError);
  return LoadMusic(mem, file, offset, length, flags);
}

extern "C" void BassTestingSetVersion(DWORD version) { versionOverride = version; }

extern "C" void BassTestingFailNextMusicLoad(int code) {
  forcedLoadError = code;
  loadFailureArmed = true;
}

namespace {

// Frees every loaded module; the caller holds the mix lock.
void FreeModules(BassLayerState& state) {
  for (auto& entry : state.channels) openmpt_module_destroy(entry.second.module);
  state.channels.clear();
}

}  // namespace

extern "C" void BassTestingShutdown(void) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (state.outputOpen) CloseAudioOutput();
  state.outputOpen = false;
  for (int device = 0; device < BASS_LAYER_DEVICE_COUNT; ++device) state.deviceOpen[device] = false;
  state.currentDevice = BASS_LAYER_NO_SOUND_DEVICE;
  state.initialised = false;
  loadFailureArmed = false;
  BassKeepMusicLoadWarnings(FALSE);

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
