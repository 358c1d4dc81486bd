// BASS_ChannelPlay: hands a loaded module to the mixer.
#include "core/layer_state.h"

extern "C" BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> mix(state.mix);
  auto found = state.channels.find(handle);
  if (found == state.channels.end()) {
    SetLastBassError(BASS_LAYER_ERROR_HANDLE);
    return FALSE;
  }
  MusicChannel& channel = found->second;
  if (restart) openmpt_module_set_position_seconds(channel.module, 0.0);
  channel.playing = true;
  SetLastBassError(BASS_OK);
  return TRUE;
}
