// play-module [--seconds N] [--progress] FILE: plays a module through the
// audio library the way the presentation does, for N seconds or until
// interrupted, and says at its end how often the output could not deliver in
// time ("underruns: N" on standard output).
//
// The output device is SDL's: SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=PATH
// writes the sound to PATH as raw 16-bit signed native-endian stereo at
// 44100 Hz (sox -t raw -r 44100 -e signed -b 16 -c 2 PATH out.wav).
#include <bass.h>
#include <bass_music_progress.h>
#include <bass_underruns.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bass_error_text.h"
#include "command_line.h"

namespace {

const ToolDescription kTool = {
    "play-module", "play-module [--seconds N] [--progress] FILE",
    "Plays the module FILE through the presentation's audio library, looping, as\n"
    "the presentation does, until Ctrl-C or for N seconds, then prints how often\n"
    "the sound broke off (\"underruns: N\"). A FILE that starts with \"-\" goes\n"
    "after \"--\".\n"
    "\n"
    "  --seconds N  play for N seconds\n"
    "  --progress   show where the song is and how long it lasts on standard\n"
    "               error, updated in place\n"
    "  -h, --help   this help\n"
    "  --version    the version\n"
    "\n"
    "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=PATH writes the sound to PATH (raw\n"
    "16-bit signed stereo at 44100 Hz) instead of playing it.\n"
    "\n"
    "Exit status: 0 played, 1 the audio library or the module failed, 2 wrong\n"
    "arguments.\n",
    false};

volatile std::sig_atomic_t interrupted = 0;

void Interrupt(int) { interrupted = 1; }

std::string Clock(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  long whole = static_cast<long>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
  return text;
}

void ShowProgress(HMUSIC music) {
  double position = 0, length = 0;
  if (!BassMusicProgress(music, &position, &length)) return;
  std::fprintf(stderr, "\r%s / %s", Clock(position).c_str(), Clock(length).c_str());
  std::fflush(stderr);
}

bool ReadSeconds(const std::string& text, double* seconds) {
  char* end = nullptr;
  *seconds = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && *seconds >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  int status =
      ReadCommandLine(kTool, {{"--seconds", true}, {"--progress", false}}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  if (line.operands.size() != 1) return UsageMistake(kTool, "needs one FILE");
  double seconds = -1;
  if (line.Has("--seconds") && !ReadSeconds(line.options["--seconds"], &seconds)) {
    return UsageMistake(
        kTool, "--seconds needs a number of seconds, not \"" + line.options["--seconds"] + "\"");
  }
  const std::string& path = line.operands[0];

  if (!BASS_Init(1, 44100, 0, NULL, NULL)) {
    std::fprintf(stderr,
                 "play-module: the audio library could not open an output device (code %d)\n",
                 BASS_ErrorGetCode());
    return 1;
  }
  HMUSIC music = BASS_MusicLoad(FALSE, path.c_str(), 0, 0, BASS_MUSIC_LOOP, 0);
  if (music == 0) {
    std::fprintf(stderr, "play-module: cannot load %s: %s\n", path.c_str(),
                 FindBassErrorText(BASS_ErrorGetCode())->message);
    return 1;
  }
  BASS_ChannelPlay(music, FALSE);

  std::signal(SIGINT, Interrupt);
  std::signal(SIGTERM, Interrupt);
  bool progress = line.Has("--progress");
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto nextShown = std::chrono::steady_clock::now();
  while (!interrupted && (seconds < 0 || std::chrono::steady_clock::now() < end)) {
    if (progress && std::chrono::steady_clock::now() >= nextShown) {
      ShowProgress(music);
      nextShown += std::chrono::milliseconds(200);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (progress) {
    ShowProgress(music);
    std::fputc('\n', stderr);
  }
  std::printf("underruns: %lu\n", static_cast<unsigned long>(BassOutputUnderruns()));
  return 0;
}
