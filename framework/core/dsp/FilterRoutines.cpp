#include "core/dsp/FilterRoutines.h"

#include <cmath>

void InitSmoothedValue(SmoothedValue& value, float target) {
  value.current = 0.0f;
  value.intermediate = 0.0f;
  value.target = target;
}

float OnePoleCoefficient(float w) {
  if (w == 0.0f) return 1.0f;
  float c = std::cos(w);
  if (c == 1.0f) {
    // Below w ≈ 2.4e-4 (10 Hz above about 257 kHz) cos w rounds to 1 and the root below
    // would be 1, a filter that never moves. 1 - cos w = 2·sin²(w/2) keeps the difference.
    const double h = std::sin(0.5 * static_cast<double>(w));
    const double u = 2.0 * h * h;
    return static_cast<float>(1.0 + u - std::sqrt(u * (u + 2.0)));
  }
  float s = std::sqrt((c - 1.0f) * (c - 3.0f));
  float a = 2.0f - c + s;
  return a > 1.0f ? 2.0f - c - s : a;
}
