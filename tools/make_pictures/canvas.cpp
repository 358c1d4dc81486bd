/*
 * Provides colour arithmetic, repeatable noise and the conversion of a canvas to bytes. Colours
 * stay unclamped floats while a picture is painted, so light may add up beyond 1; CanvasRgb limits
 * them only at the end, and CanvasBmp wraps its result in a file.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bmp_writer.h"

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour Add(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
float Clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }
// The edges must differ. They may be given in falling order, which turns the curve round: edges
// 0.6 and 0 give 1 at x = 0.
float SmoothStep(float edge0, float edge1, float x) {
  float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

static float Lattice(int x, int y, unsigned seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, unsigned seed) {
  // floor, not a plain cast, keeps the fraction positive left of zero: -0.25 lies in cell -1 at
  // 0.75.
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = x - x0;
  float fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float top = Lattice(x0, y0, seed) + (Lattice(x0 + 1, y0, seed) - Lattice(x0, y0, seed)) * fx;
  float bottom =
      Lattice(x0, y0 + 1, seed) + (Lattice(x0 + 1, y0 + 1, seed) - Lattice(x0, y0 + 1, seed)) * fx;
  return top + (bottom - top) * fy;
}

float FractalNoise(float x, float y, int octaves, unsigned seed) {
  float sum = 0, weight = 0, amplitude = 1, frequency = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x * frequency, y * frequency, seed + i) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  // Dividing by the summed weights keeps the range: three octaves weigh 1 + 0.5 + 0.25 = 1.75. At
  // least one octave is needed.
  return sum / weight;
}

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}

Bytes CanvasRgb(const Canvas& canvas) {
  Bytes rgb;
  rgb.reserve(canvas.pixels.size() * 3);
  for (const Colour& c : canvas.pixels) {
    rgb.push_back(static_cast<unsigned char>(std::lround(Clamp01(c.r) * 255)));
    rgb.push_back(static_cast<unsigned char>(std::lround(Clamp01(c.g) * 255)));
    rgb.push_back(static_cast<unsigned char>(std::lround(Clamp01(c.b) * 255)));
  }
  return rgb;
}

Bytes CanvasBmp(const Canvas& canvas) {
  return Rgb24Bmp(canvas.width, canvas.height, CanvasRgb(canvas));
}
