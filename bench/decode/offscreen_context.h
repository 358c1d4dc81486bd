// An OpenGL compatibility context on Mesa without a window: EGL's surfaceless platform.
#ifndef POMREL_BENCH_OFFSCREEN_CONTEXT_H
#define POMREL_BENCH_OFFSCREEN_CONTEXT_H

// Makes the context current for the rest of the process; false when there is none.
bool MakeOffscreenContextCurrent();

#endif
