// BASS_Init: device numbers and re-initialisation; the output itself is the
// platform's (output/audio_output.h).
#include "core/layer_state.h"
#include "output/audio_output.h"

#include <bass_end_output.h>
#include <bass_output_failure.h>
#include <bass_underruns.h>

#include <cstdio>
#include <cstdlib>

namespace {

const DWORD kDefaultRate = 44100;
const DWORD kHighestRate = 384000;

// Set once the output has been ended; guarded by the control lock.
bool outputEnded = false;

// Stops the output before the process's libraries are torn down, as the
// library does when it is unloaded, and says on standard error, as
// libraries warn, how often the sound broke off, if it did. Once: at the
// process's end, or before it for a tool (BassEndOutput).
void EndOutput() {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (outputEnded) return;
  outputEnded = true;
  if (state.outputOpen) CloseAudioOutput();
  state.outputOpen = false;
  uint32_t underruns = AudioOutputUnderruns();
  if (underruns > 0) std::fprintf(stderr, "audio output: %u underruns\n", underruns);
}

}  // namespace

extern "C" BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD, HWND, const void*) {
  if (device == -1) device = BASS_LAYER_DEFAULT_DEVICE;
  if (device < 0 || device >= BASS_LAYER_DEVICE_COUNT) {
    SetLastBassError(BASS_LAYER_ERROR_DEVICE);
    return FALSE;
  }
  if (freq == 0) freq = kDefaultRate;
  if (freq > kHighestRate) {
    SetLastBassError(BASS_ERROR_ILLPARAM);
    return FALSE;
  }

  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (!state.deviceOpen[device] && device == BASS_LAYER_DEFAULT_DEVICE) {
    // The rate is in place before the first piece is mixed.
    {
      std::lock_guard<std::mutex> mix(state.mix);
      state.outputRate = static_cast<int32_t>(freq);
    }
    if (!OpenAudioOutput(freq)) {
      std::lock_guard<std::mutex> mix(state.mix);
      state.outputRate = 0;
      SetLastBassError(BASS_LAYER_ERROR_DRIVER);
      return FALSE;
    }
    state.outputOpen = true;
    static bool closesAtExit = std::atexit(EndOutput) == 0;
    (void)closesAtExit;
  }
  state.deviceOpen[device] = true;
  state.currentDevice = device;
  state.initialised = true;
  SetLastBassError(BASS_OK);
  return TRUE;
}

extern "C" DWORD WINAPI BassOutputUnderruns(void) { return AudioOutputUnderruns(); }

extern "C" const char* WINAPI BassOutputFailure(void) { return AudioOutputFailure(); }

extern "C" void WINAPI BassEndOutput(void) { EndOutput(); }
