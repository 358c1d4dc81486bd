// BassMusicProgress: a module's place in its song, for tools.
#include <bass_music_progress.h>

#include "core/layer_state.h"

// Finds the handle's module in the channel table and asks libopenmpt for both times.
extern "C" BOOL WINAPI BassMusicProgress(DWORD handle, double* position, double* length) {
  BassLayerState& state = LayerState();
  // The audio callback renders under this lock, so the module cannot advance during the reads.
  std::lock_guard<std::mutex> mix(state.mix);
  auto found = state.channels.find(handle);
  // Leaves both outputs unwritten and the thread's last error unchanged.
  if (found == state.channels.end()) return FALSE;
  *position = openmpt_module_get_position_seconds(found->second.module);
  *length = openmpt_module_get_duration_seconds(found->second.module);
  return TRUE;
}
