// play-module [--seconds N] [--progress] FILE: plays a module through the
// audio library the way the presentation does, for N seconds or until
// interrupted, and says at its end how often the output could not deliver in
// time ("underruns: N" on standard output).
//
// The output device is SDL's: SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=PATH
// writes the sound to PATH as raw 16-bit signed native-endian stereo at
// 44100 Hz (sox -t raw -r 44100 -e signed -b 16 -c 2 PATH out.wav).
#include <bass.h>
#include <bass_end_output.h>
#include <bass_load_warnings.h>
#include <bass_music_progress.h>
#include <bass_output_failure.h>
#include <bass_underruns.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bass_error_text.h"
#include "command_line.h"
#include "file_bytes.h"

namespace {

const ToolDescription kTool = {
    "play-module", "play-module [--seconds N] [--progress] FILE",
    "Plays the module FILE through the presentation's audio library, looping, as\n"
    "the presentation does, until Ctrl-C or SIGTERM or for N seconds, then prints\n"
    "how often the sound broke off (\"underruns: N\"). FILE \"-\" reads the module\n"
    "from standard input. What the library warns of a module it loads despite\n"
    "damage (a file cut short) comes on standard error, one line each. A FILE that\n"
    "starts with \"-\" goes after \"--\".\n"
    "\n"
    "  --seconds N  play for N seconds (also --seconds=N); N is above 0\n"
    "  --progress   show where the song is and how long it lasts on standard\n"
    "               error, updated in place\n"
    "  -h, --help   this help\n"
    "  --version    the version\n"
    "\n"
    "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=PATH writes the sound to PATH (raw\n"
    "16-bit signed stereo at 44100 Hz) instead of playing it.\n"
    "\n"
    "Exit status: 0 played, 1 the audio library or the module failed, 2 wrong\n"
    "arguments. Ended by Ctrl-C or SIGTERM, it stops the sound, prints the count\n"
    "and ends by that signal (a shell reports 130 or 143).\n",
    true};

// The audio library loads no larger module file; standard input is read no further.
const size_t kLargestModule = 64u * 1024 * 1024;

volatile std::sig_atomic_t caughtSignal = 0;

void CatchSignal(int number) { caughtSignal = number; }

// A signal that is ignored (a job started with nohup) stays ignored.
void CatchEndingSignal(int number) {
  if (std::signal(number, CatchSignal) == SIG_IGN) std::signal(number, SIG_IGN);
}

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

// The value of --seconds, or the mistake in it.
bool ReadSeconds(const std::string& text, double* seconds, std::string* mistake) {
  char* end = nullptr;
  *seconds = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(*seconds >= 0)) {
    *mistake = "--seconds needs a number of seconds, not \"" + text + "\"";
    return false;
  }
  if (*seconds == 0) {
    *mistake = "--seconds needs a number above 0, not \"" + text + "\"";
    return false;
  }
  return true;
}

// Why standard input gives no module to load, or nullptr when it gives one.
const char* UnloadableInput(bool read, const Bytes& bytes) {
  if (!read) return "it cannot be read";
  if (bytes.empty()) return "it is empty";
  if (bytes.size() > kLargestModule) return "it holds more than 64 MiB, more than a module may";
  return nullptr;
}

// The module FILE names, loaded; 0 after saying why it could not be.
HMUSIC LoadModule(const std::string& path, const std::string& name) {
  HMUSIC music = 0;
  if (path == "-") {
    bool read = false;
    Bytes bytes = ReadFileBytes("/dev/stdin", &read, kLargestModule);
    if (const char* reason = UnloadableInput(read, bytes)) {
      std::fprintf(stderr, "play-module: cannot load %s: %s\n", name.c_str(), reason);
      return 0;
    }
    music =
        BASS_MusicLoad(TRUE, bytes.data(), 0, static_cast<DWORD>(bytes.size()), BASS_MUSIC_LOOP, 0);
  } else {
    music = BASS_MusicLoad(FALSE, path.c_str(), 0, 0, BASS_MUSIC_LOOP, 0);
  }
  if (music == 0) {
    std::fprintf(stderr, "play-module: cannot load %s: %s\n", name.c_str(),
                 FindBassErrorText(BASS_ErrorGetCode())->message);
    return 0;
  }
  for (DWORD i = 0; const char* warning = BassMusicLoadWarning(i); ++i) {
    std::fprintf(stderr, "play-module: %s: %s\n", name.c_str(), warning);
  }
  return music;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  int status =
      ReadCommandLine(kTool, {{"--seconds", true}, {"--progress", false}}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  double seconds = -1;
  std::string mistake;
  if (line.Has("--seconds") && !ReadSeconds(line.options["--seconds"], &seconds, &mistake)) {
    return UsageMistake(kTool, mistake);
  }
  status = ExpectOperands(kTool, line, 1, "one FILE");
  if (status != kToolGoesOn) return status;
  const std::string& path = line.operands[0];
  const std::string name = path == "-" ? "standard input" : path;

  CatchEndingSignal(SIGINT);
  CatchEndingSignal(SIGTERM);
  if (!BASS_Init(1, 44100, 0, NULL, NULL)) {
    std::string reason = BassOutputFailure();
    std::fprintf(stderr, "play-module: the audio library could not open an output device%s%s\n",
                 reason.empty() ? "" : ": ", reason.c_str());
    return 1;
  }
  BassKeepMusicLoadWarnings(TRUE);
  HMUSIC music = LoadModule(path, name);
  if (music == 0) return 1;
  if (caughtSignal == 0) BASS_ChannelPlay(music, FALSE);

  bool progress = line.Has("--progress");
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto nextShown = std::chrono::steady_clock::now();
  while (caughtSignal == 0 && (seconds < 0 || std::chrono::steady_clock::now() < end)) {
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
  int ending = caughtSignal;
  if (ending != 0) {
    // Ended by the signal, as the shell expects, once the sound has stopped
    // and the output is closed: nothing closes it after a signal.
    std::fflush(stdout);
    BassEndOutput();
    std::signal(ending, SIG_DFL);
    std::raise(ending);
  }
  return 0;
}
