// BASS_GetVersion and BASS_MusicLoad as programs ship them (entry_points.h).
#include "core/entry_points.h"

#include "core/layer_state.h"

extern "C" DWORD WINAPI BASS_GetVersion(void) {
  // Replaces this thread's last error, so an earlier failure's code must be read before asking for
  // the version.
  SetLastBassError(BASS_OK);
  return kLibraryVersion;
}

// The unnamed last argument is ignored.
extern "C" HMUSIC WINAPI BASS_MusicLoad(BOOL mem, const void* file, DWORD offset, DWORD length,
                                        DWORD flags, DWORD) {
  return LoadMusic(mem, file, offset, length, flags);
}
