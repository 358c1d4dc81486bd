// "quorvane.bmp": a sunset over a bay, with ridges of mountains, a low sun, thin
// clouds and its glittering path on the water. The presentation stretches
// the picture to a quad about 1.54 times wider than high, so the painting
// works in those display proportions.
#include <cmath>

#include "canvas.h"
#include "painters.h"

namespace {

const float kAspect = 1.54f;
const float kHorizon = 0.60f;
const float kSunX = 0.95f;
const float kSunY = 0.53f;
const float kSunRadius = 0.085f;

Colour SkyAt(float x, float y) {
  const Colour zenith = {0.05f, 0.04f, 0.20f};
  const Colour violet = {0.42f, 0.13f, 0.42f};
  const Colour rose = {0.93f, 0.36f, 0.32f};
  const Colour amber = {1.00f, 0.70f, 0.30f};
  float t = Clamp01(y / kHorizon);
  Colour sky = t < 0.45f  ? Mix(zenith, violet, t / 0.45f)
               : t < 0.8f ? Mix(violet, rose, (t - 0.45f) / 0.35f)
                          : Mix(rose, amber, (t - 0.8f) / 0.2f);
  float dx = x - kSunX;
  float dy = y - kSunY;
  float distance = std::sqrt(dx * dx + dy * dy);
  sky = Add(sky, Scale({1.0f, 0.55f, 0.25f}, 0.55f * std::exp(-distance * 6.0f)));
  if (distance < kSunRadius) {
    float edge = SmoothStep(kSunRadius, kSunRadius * 0.9f, distance);
    sky = Mix(sky, {1.0f, 0.93f, 0.70f}, edge);
  }
  // Thin bands of cloud, lit from below by the sun.
  float band = FractalNoise(x * 3.0f, y * 22.0f, 5, 11);
  float cloud = SmoothStep(0.55f, 0.75f, band) * SmoothStep(0.1f, 0.35f, y) *
                SmoothStep(kHorizon, kHorizon - 0.12f, y);
  Colour lit = Mix({0.35f, 0.12f, 0.30f}, {1.0f, 0.62f, 0.35f}, Clamp01(y / kHorizon));
  sky = Mix(sky, lit, cloud * 0.8f);
  return sky;
}

float StarAt(float x, float y, int px, int py) {
  if (y > 0.35f) return 0.0f;
  unsigned h = static_cast<unsigned>(px) * 73856093u ^ static_cast<unsigned>(py) * 19349663u;
  h = (h ^ (h >> 13)) * 1274126177u;
  float sparkle = static_cast<float>(h % 1000) / 1000.0f;
  (void)x;
  return sparkle > 0.996f ? (sparkle - 0.996f) * 250.0f * (1.0f - y / 0.35f) : 0.0f;
}

// Height of a mountain ridge above the horizon at x, in picture units.
float RidgeHeight(float x, float base, float amplitude, float frequency, unsigned seed) {
  return base + amplitude * FractalNoise(x * frequency, 0.5f, 6, seed);
}

// The sky with the mountains in front of it.
Colour AboveWaterAt(float x, float y) {
  Colour colour = SkyAt(x, y);
  struct Ridge {
    float base, amplitude, frequency;
    unsigned seed;
    Colour colour;
  };
  const Ridge ridges[] = {
      {0.04f, 0.10f, 2.2f, 3, {0.45f, 0.22f, 0.38f}},
      {0.02f, 0.14f, 3.1f, 5, {0.26f, 0.11f, 0.26f}},
      {-0.03f, 0.22f, 1.6f, 7, {0.10f, 0.04f, 0.12f}},
  };
  for (const Ridge& ridge : ridges) {
    float sideLift = 0.12f * SmoothStep(0.6f, 0.0f, x) + 0.10f * SmoothStep(1.0f, kAspect, x);
    float top = kHorizon -
                RidgeHeight(x, ridge.base, ridge.amplitude, ridge.frequency, ridge.seed) -
                (ridge.seed == 7 ? sideLift : 0.0f);
    if (y > top) {
      float haze = SmoothStep(top, kHorizon, y) * 0.25f;
      colour = Mix(ridge.colour, {0.95f, 0.5f, 0.4f}, haze);
    }
  }
  return colour;
}

Colour LandscapeAt(float x, float y, int px, int py) {
  if (y < kHorizon) return Add(AboveWaterAt(x, y), Scale({1, 1, 1}, StarAt(x, y, px, py)));

  // The sea mirrors the sky, broken up by waves that grow towards the viewer.
  float depth = (y - kHorizon) / (1.0f - kHorizon);
  float wave = FractalNoise(x * 40.0f / (0.2f + depth), y * 180.0f / (0.2f + depth), 3, 21);
  float mirroredY = kHorizon - (y - kHorizon) * 1.6f + (wave - 0.5f) * 0.04f * (0.3f + depth);
  Colour colour = Scale(AboveWaterAt(x + (wave - 0.5f) * 0.02f, std::fmax(0.0f, mirroredY)), 0.62f);
  colour = Mix(colour, {0.04f, 0.03f, 0.12f}, depth * 0.6f);
  float path = std::exp(-std::pow((x - kSunX) / (0.05f + depth * 0.18f), 2.0f));
  float glitter = SmoothStep(0.62f, 0.8f, wave) * path;
  colour = Add(colour, Scale({1.0f, 0.8f, 0.5f}, glitter * 1.2f + path * 0.12f));
  return colour;
}

}  // namespace

Canvas PaintQuorvane(int width, int height) {
  Canvas canvas(width, height);
  const int samples = 2;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      Colour sum = {0, 0, 0};
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          float u = (px + (sx + 0.5f) / samples) / width;
          float v = (py + (sy + 0.5f) / samples) / height;
          sum = Add(sum, LandscapeAt(u * kAspect, v, px, py));
        }
      }
      Colour colour = Scale(sum, 1.0f / (samples * samples));
      float cx = (px + 0.5f) / width - 0.5f;
      float cy = (py + 0.5f) / height - 0.5f;
      float vignette = 1.0f - 0.35f * (cx * cx + cy * cy) * 2.0f;
      canvas.At(px, py) = Scale(colour, vignette);
    }
  }
  return canvas;
}
