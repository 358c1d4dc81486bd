// The render path: every playing module, rendered by libopenmpt at the output
// rate and summed with saturation.
#include "core/layer_state.h"

#include <algorithm>
#include <cstring>

namespace {

const size_t kChunkFrames = 1024;

// Used only under the mix lock.
int16_t rendered[kChunkFrames * 2];
int32_t sum[kChunkFrames * 2];

int16_t Saturate(int32_t value) {
  return static_cast<int16_t>(std::min<int32_t>(32767, std::max<int32_t>(-32768, value)));
}

// The only playing channel, or nullptr when none or several play.
MusicChannel* SolePlayingChannel(BassLayerState& state) {
  MusicChannel* sole = nullptr;
  for (auto& entry : state.channels) {
    if (!entry.second.playing) continue;
    if (sole != nullptr) return nullptr;
    sole = &entry.second;
  }
  return sole;
}

void MixChunk(BassLayerState& state, int16_t* out, size_t frames) {
  // One module alone needs no sum: it renders straight into the output, and
  // its samples already lie within the 16-bit range.
  MusicChannel* sole = SolePlayingChannel(state);
  if (sole != nullptr) {
    size_t done =
        openmpt_module_read_interleaved_stereo(sole->module, state.outputRate, frames, out);
    if (done < frames) {
      sole->playing = false;
      std::memset(out + done * 2, 0, (frames - done) * 2 * sizeof(out[0]));
    }
    return;
  }
  std::memset(sum, 0, frames * 2 * sizeof(sum[0]));
  for (auto& entry : state.channels) {
    MusicChannel& channel = entry.second;
    if (!channel.playing) continue;
    size_t done =
        openmpt_module_read_interleaved_stereo(channel.module, state.outputRate, frames, rendered);
    // A module that is not looped has ended when it renders less than asked.
    if (done < frames) channel.playing = false;
    for (size_t i = 0; i < done * 2; ++i) sum[i] += rendered[i];
  }
  for (size_t i = 0; i < frames * 2; ++i) out[i] = Saturate(sum[i]);
}

}  // namespace

void MixPlayingChannels(int16_t* interleaved, size_t frames) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> mix(state.mix);
  if (state.outputRate <= 0) {
    std::memset(interleaved, 0, frames * 2 * sizeof(interleaved[0]));
    return;
  }
  while (frames > 0) {
    size_t chunk = std::min(frames, kChunkFrames);
    MixChunk(state, interleaved, chunk);
    interleaved += chunk * 2;
    frames -= chunk;
  }
}
