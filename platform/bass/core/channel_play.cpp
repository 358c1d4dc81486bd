// BASS_ChannelPlay: hands a loaded module to the mixer.
#include "core/layer_state.h"
#include "output/audio_output.h"

namespace {

bool AnyPlaying(const BassLayerState& state) {
  for (const auto& entry : state.channels) {
    if (entry.second.playing) return true;
  }
  return false;
}

}  // namespace

extern "C" BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart) {
  BassLayerState& state = LayerState();
  bool startsTheSound = false;
  {
    std::lock_guard<std::mutex> mix(state.mix);
    auto found = state.channels.find(handle);
    if (found == state.channels.end()) {
      SetLastBassError(BASS_LAYER_ERROR_HANDLE);
      return FALSE;
    }
    MusicChannel& channel = found->second;
    if (restart) openmpt_module_set_position_seconds(channel.module, 0.0);
    startsTheSound = !AnyPlaying(state);
    channel.playing = true;
  }
  // Until now the output has played silence, and what it still holds is
  // silence: dropped, so that the music is heard at once.
  if (startsTheSound) {
    std::lock_guard<std::mutex> control(state.control);
    if (state.outputOpen) RestartAudioOutput();
  }
  SetLastBassError(BASS_OK);
  return TRUE;
}
