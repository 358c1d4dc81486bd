// The audio library's mixing against libopenmpt rendering the same module
// itself. Both render in the pieces the output device asks for (1024 frames
// of 44100 Hz stereo, as SDL's callback does): 43 pieces, about a second,
// per iteration, ten iterations per repetition from the module's start, so
// that both play the same part of the tune. The library's output device is
// opened on SDL's dummy driver and paused, so that only the benchmark drives
// the mixer.
#include <bass.h>
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "file_bytes.h"
#include "testing/bass_seams.h"

namespace {

const int kRate = 44100;
const size_t kPieceFrames = 1024;
const int kPiecesPerIteration = 43;
const int kIterationsPerRepetition = 10;
std::vector<int16_t> output(kPieceFrames * 2);
const double kSecondsPerIteration = double(kPieceFrames * kPiecesPerIteration) / kRate;

const char* ModulePath() {
  const char* path = std::getenv("POMREL_BENCH_MODULE");
  return path != nullptr ? path : "VELKO.IT";
}

void RunLibraryMixing(benchmark::State& state, HMUSIC music) {
  BASS_ChannelPlay(music, TRUE);
  for (auto _ : state) {
    for (int piece = 0; piece < kPiecesPerIteration; ++piece) {
      BassTestingMix(output.data(), kPieceFrames);
      benchmark::DoNotOptimize(output.data());
    }
  }
  state.counters["audio_seconds"] = kSecondsPerIteration;
}

void RunLibopenmpt(benchmark::State& state, openmpt_module* module) {
  openmpt_module_set_position_seconds(module, 0.0);
  for (auto _ : state) {
    for (int piece = 0; piece < kPiecesPerIteration; ++piece) {
      openmpt_module_read_interleaved_stereo(module, kRate, kPieceFrames, output.data());
      benchmark::DoNotOptimize(output.data());
    }
  }
  state.counters["audio_seconds"] = kSecondsPerIteration;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  if (!BASS_Init(1, kRate, 0, NULL, NULL)) {
    std::cerr << "BASS_Init failed\n";
    return 1;
  }
  BassTestingPauseOutput(TRUE);
  HMUSIC music = BASS_MusicLoad(FALSE, ModulePath(), 0, 0, BASS_MUSIC_LOOP, 0);
  std::vector<unsigned char> data = ReadFileBytes(ModulePath());
  openmpt_module* module =
      openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr);
  if (music == 0 || module == nullptr) {
    std::cerr << ModulePath() << ": the module could not be loaded\n";
    return 1;
  }
  openmpt_module_set_repeat_count(module, -1);

  benchmark::RegisterBenchmark("audio/mixing/pomrel", RunLibraryMixing, music)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kIterationsPerRepetition);
  benchmark::RegisterBenchmark("audio/mixing/libopenmpt", RunLibopenmpt, module)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kIterationsPerRepetition);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  openmpt_module_destroy(module);
  return 0;
}
