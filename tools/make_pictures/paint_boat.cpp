// "boat.bmp": a small sailing boat on a calm evening sea.
#include <cmath>

#include "canvas.h"
#include "painters.h"

namespace {

// A fraction of the picture's height from the top.
const float kHorizon = 0.62f;

bool InsideTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  // Each value tells on which side of one edge the point lies. Mixed signs mean outside; a zero,
  // on an edge, counts as inside. Corners may be given in either direction.
  float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
  float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
  float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
  bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// The boat in picture units, seen upright; y grows downwards.
int BoatPartAt(float x, float y) {
  const float waterline = 0.70f;
  if (y <= waterline && y >= waterline - 0.07f) {
    // Runs from 0 at the waterline to 1 at the deck, where the hull has widened from 0.30-0.72 to
    // 0.24-0.80.
    float t = (waterline - y) / 0.07f;
    if (x > 0.30f - 0.06f * t && x < 0.72f + 0.08f * t) return 1;  // hull
  }
  if (x > 0.495f && x < 0.51f && y > 0.18f && y < waterline - 0.07f) return 2;     // mast
  if (InsideTriangle(x, y, 0.515f, 0.20f, 0.515f, 0.60f, 0.76f, 0.60f)) return 3;  // mainsail
  if (InsideTriangle(x, y, 0.485f, 0.26f, 0.485f, 0.60f, 0.31f, 0.60f)) return 4;  // jib
  return 0;
}

Colour PartColour(int part) {
  switch (part) {
    case 1: return {0.45f, 0.16f, 0.10f};
    case 2: return {0.20f, 0.14f, 0.10f};
    case 3: return {0.96f, 0.90f, 0.80f};
    // The jib; callers do not ask for part 0.
    default: return {0.88f, 0.80f, 0.72f};
  }
}

// The boat is tested first because its hull reaches below the horizon and must cover the water.
Colour SceneAt(float x, float y) {
  Colour sky = Mix({0.22f, 0.30f, 0.58f}, {0.98f, 0.72f, 0.52f}, Clamp01(y / kHorizon));
  int part = BoatPartAt(x, y);
  if (part != 0) return PartColour(part);
  if (y < kHorizon) return sky;
  float ripple = FractalNoise(x * 30.0f, y * 120.0f, 3, 9);
  // Mirrors about the boat's waterline: y = 0.80 looks up 0.60, moved by at most 0.015 by the
  // ripple. Above 0.70 the water shows no reflection.
  float mirroredY = 2.0f * 0.70f - y + (ripple - 0.5f) * 0.03f;
  int reflected = y > 0.70f ? BoatPartAt(x + (ripple - 0.5f) * 0.02f, mirroredY) : 0;
  Colour water = Mix({0.30f, 0.36f, 0.60f}, {0.10f, 0.14f, 0.32f}, (y - kHorizon) / (1 - kHorizon));
  water = Mix(water, {0.85f, 0.62f, 0.50f}, SmoothStep(0.55f, 0.8f, ripple) * 0.35f);
  if (reflected != 0) water = Mix(water, PartColour(reflected), 0.45f);
  return water;
}

}  // namespace

Canvas PaintBoat(int width, int height) {
  Canvas canvas(width, height);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      // Sampled at pixel centres, which keeps both coordinates strictly between 0 and 1.
      canvas.At(px, py) = SceneAt((px + 0.5f) / width, (py + 0.5f) / height);
    }
  }
  return canvas;
}
