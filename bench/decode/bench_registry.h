// The benchmarks of this program, registered before Google Benchmark runs.
#ifndef POMREL_BENCH_REGISTRY_H
#define POMREL_BENCH_REGISTRY_H

// Decoding of every bench picture by the loader and its peers. Returns false
// when the loader's picture differs from the peer it is held against.
bool RegisterDecodeBenchmarks();

// LoadIntoTexture against a bare glTexImage2D; false without an OpenGL context.
bool RegisterUploadBenchmarks();

#endif
