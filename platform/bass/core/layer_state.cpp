#include "core/layer_state.h"

namespace {

thread_local int lastError = BASS_OK;

}  // namespace

BassLayerState& LayerState() {
  // Never destroyed: the audio thread may still be mixing while the process exits.
  static BassLayerState* state = new BassLayerState{};
  return *state;
}

void SetLastBassError(int code) { lastError = code; }

extern "C" int WINAPI BASS_ErrorGetCode(void) { return lastError; }
