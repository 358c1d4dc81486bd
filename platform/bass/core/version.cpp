#include "core/layer_state.h"

namespace {

// 2.1: the major number in the low word, the minor in the high word.
const DWORD kLibraryVersion = 0x00010002;

}  // namespace

extern "C" DWORD WINAPI BASS_GetVersion(void) {
  SetLastBassError(BASS_OK);
  DWORD reported = LayerState().versionOverride;
  if (reported != 0) return reported;
  return kLibraryVersion;
}
