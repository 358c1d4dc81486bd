#include "core/layer_state.h"
#include "testing/bass_seams.h"

#include <atomic>

namespace {

// 2.1: the major number in the low word, the minor in the high word.
const DWORD kLibraryVersion = 0x00010002;

std::atomic<DWORD> versionOverride{0};

}  // namespace

extern "C" void BassTestingSetVersion(DWORD version) { versionOverride = version; }

extern "C" DWORD WINAPI BASS_GetVersion(void) {
  SetLastBassError(BASS_OK);
  DWORD reported = versionOverride;
  return reported != 0 ? reported : kLibraryVersion;
}
