#include "core/layer_state.h"

#include <atomic>

namespace {

// 2.1: the major number in the low word, the minor in the high word.
const DWORD kLibraryVersion = 0x00010002;

}  // namespace

#ifdef POMREL_TEST_SEAMS
#include "testing/bass_seams.h"

namespace {
std::atomic<DWORD> versionOverride{0};
}  // namespace

extern "C" void BassTestingSetVersion(DWORD version) { versionOverride = version; }
#endif

extern "C" DWORD WINAPI BASS_GetVersion(void) {
  SetLastBassError(BASS_OK);
#ifdef POMREL_TEST_SEAMS
  DWORD reported = versionOverride;
  if (reported != 0) return reported;
#endif
  return kLibraryVersion;
}
