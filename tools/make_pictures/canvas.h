// A floating-point RGB canvas with the few drawing operations the picture
// painters need, and its 24-bit BMP file.
#ifndef POMREL_TOOLS_CANVAS_H
#define POMREL_TOOLS_CANVAS_H

#include <vector>

#include "file_bytes.h"

struct Colour {
  float r, g, b;
};

Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float k);
Colour Add(Colour a, Colour b);
float SmoothStep(float edge0, float edge1, float x);
float Clamp01(float x);

// Smooth value noise in [0, 1], tiling every `period` units.
float ValueNoise(float x, float y, unsigned seed);
// Sum of octaves of value noise, in [0, 1].
float FractalNoise(float x, float y, int octaves, unsigned seed);

struct Canvas {
  int width;
  int height;
  std::vector<Colour> pixels;  // row 0 is the top of the picture

  Canvas(int w, int h);
  Colour& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Colour& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Red, green and blue bytes per pixel, rows in the canvas's order.
Bytes CanvasRgb(const Canvas& canvas);

// The canvas as a bottom-up, uncompressed 24-bit BMP with a 40-byte header.
Bytes CanvasBmp(const Canvas& canvas);

#endif
