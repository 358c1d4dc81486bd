// The output on Windows' waveOut: the wave mapper (the user's default
// device), fed from a thread of its own that mixes each buffer the device
// has finished playing and queues it again.
#include "core/layer_state.h"
#include "output/audio_output.h"

#include <mmsystem.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Four buffers of 2048 frames: about 190 ms queued at 44.1 kHz, enough for
// the thread to be late now and then without a gap.
const int kBufferCount = 4;
const size_t kBufferFrames = 2048;

struct WaveOutput {
  HWAVEOUT device = nullptr;
  HANDLE bufferDone = nullptr;  // set by the device whenever it finishes a buffer
  WAVEHDR headers[kBufferCount] = {};
  std::vector<int16_t> samples[kBufferCount];
  std::atomic<bool> stopping{false};
  std::atomic<bool> restarting{false};
  std::thread feeder;
};

WaveOutput* output = nullptr;
std::atomic<uint32_t> underruns{0};
std::string openFailure;

void Queue(WaveOutput* out, int index) {
  WAVEHDR& header = out->headers[index];
  MixPlayingChannels(out->samples[index].data(), kBufferFrames);
  header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
  waveOutWrite(out->device, &header, sizeof header);
}

// Every buffer the device has finished is mixed again and queued. When all
// of them are finished at once the device had nothing left to play: an
// underrun.
void Feed(WaveOutput* out) {
  while (!out->stopping) {
    WaitForSingleObject(out->bufferDone, INFINITE);
    if (out->restarting.exchange(false)) {
      // Every queued buffer comes back at once, and all are mixed anew.
      waveOutReset(out->device);
      for (int i = 0; i < kBufferCount && !out->stopping; ++i) Queue(out, i);
      continue;
    }
    int done = 0;
    for (int i = 0; i < kBufferCount; ++i) {
      if (out->headers[i].dwFlags & WHDR_DONE) ++done;
    }
    if (done == kBufferCount && !out->stopping) underruns.fetch_add(1);
    for (int i = 0; i < kBufferCount && !out->stopping; ++i) {
      if (out->headers[i].dwFlags & WHDR_DONE) Queue(out, i);
    }
  }
}

}  // namespace

bool OpenAudioOutput(uint32_t rate) {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;

  WaveOutput* out = new WaveOutput;
  out->bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  MMRESULT opened = MMSYSERR_NOMEM;
  if (out->bufferDone != nullptr) {
    opened = waveOutOpen(&out->device, WAVE_MAPPER, &format,
                         reinterpret_cast<DWORD_PTR>(out->bufferDone), 0, CALLBACK_EVENT);
  }
  if (opened != MMSYSERR_NOERROR) {
    char text[MAXERRORLENGTH] = "";
    waveOutGetErrorTextA(opened, text, sizeof text);
    openFailure = text;
    if (out->bufferDone != nullptr) CloseHandle(out->bufferDone);
    delete out;
    return false;
  }
  for (int i = 0; i < kBufferCount; ++i) {
    out->samples[i].assign(kBufferFrames * 2, 0);
    WAVEHDR& header = out->headers[i];
    header.lpData = reinterpret_cast<LPSTR>(out->samples[i].data());
    header.dwBufferLength = static_cast<DWORD>(kBufferFrames * 2 * sizeof(int16_t));
    waveOutPrepareHeader(out->device, &header, sizeof header);
  }
  for (int i = 0; i < kBufferCount; ++i) Queue(out, i);
  out->feeder = std::thread(Feed, out);
  output = out;
  return true;
}

void CloseAudioOutput() {
  WaveOutput* out = output;
  if (out == nullptr) return;
  out->stopping = true;
  SetEvent(out->bufferDone);
  out->feeder.join();
  waveOutReset(out->device);
  for (WAVEHDR& header : out->headers) waveOutUnprepareHeader(out->device, &header, sizeof header);
  waveOutClose(out->device);
  CloseHandle(out->bufferDone);
  delete out;
  output = nullptr;
}

void RestartAudioOutput() {
  if (output == nullptr) return;
  output->restarting = true;
  SetEvent(output->bufferDone);
}

const char* AudioOutputFailure() { return openFailure.c_str(); }

uint32_t AudioOutputUnderruns() { return underruns.load(); }
