// play-module [--seconds N] FILE: plays a module through the audio library
// the way the presentation does, for N seconds or until interrupted, and
// says at its end how often the output could not deliver in time
// ("underruns: N" on standard output).
//
// The output device is SDL's: SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=PATH
// writes the sound to PATH as raw 16-bit signed native-endian stereo at
// 44100 Hz (sox -t raw -r 44100 -e signed -b 16 -c 2 PATH out.wav).
#include <bass.h>
#include <bass_underruns.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "bass_error_text.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void Interrupt(int) { interrupted = 1; }

int Usage() {
  std::fprintf(stderr, "usage: play-module [--seconds N] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = -1;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      char* end = nullptr;
      seconds = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(seconds >= 0)) return Usage();
    } else if (path == nullptr && argv[i][0] != '-') {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (path == nullptr) return Usage();

  if (!BASS_Init(1, 44100, 0, NULL, NULL)) {
    std::fprintf(stderr, "Can't init bass :/\n");
    return 1;
  }
  HMUSIC music = BASS_MusicLoad(FALSE, path, 0, 0, BASS_MUSIC_LOOP, 0);
  if (music == 0) {
    std::fprintf(stderr, "%s\n", FindBassErrorText(BASS_ErrorGetCode())->message);
    return 1;
  }
  BASS_ChannelPlay(music, FALSE);

  std::signal(SIGINT, Interrupt);
  std::signal(SIGTERM, Interrupt);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!interrupted && (seconds < 0 || std::chrono::steady_clock::now() < end)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::printf("underruns: %lu\n", static_cast<unsigned long>(BassOutputUnderruns()));
  return 0;
}
