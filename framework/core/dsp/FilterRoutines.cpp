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
  float s = std::sqrt((c - 1.0f) * (c - 3.0f));
  float a = 2.0f - c + s;
  return a > 1.0f ? 2.0f - c - s : a;
}
