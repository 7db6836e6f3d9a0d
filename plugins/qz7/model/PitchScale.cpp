#include "PitchScale.h"

#include <cmath>

const PitchScaleConstants& GetPitchScaleConstants() {
  static const PitchScaleConstants constants = [] {
    PitchScaleConstants c;
    c.c0 = 8.7845f;
    const double span = std::exp2(double(c.c0)) - 1.0;
    c.c1 = float(22000.0 / span);
    c.c2 = 1.0f / c.c0;
    c.c3 = float(span / 22000.0);
    return c;
  }();
  return constants;
}

float FrequencyToPitchScale(float frequency) {
  const PitchScaleConstants& c = GetPitchScaleConstants();
  const float product = frequency * c.c3;
  return float(std::log2(double(product) + 1.0) * double(c.c2));
}

float PitchScaleToFrequency(float scale) {
  const PitchScaleConstants& c = GetPitchScaleConstants();
  const float product = scale * c.c0;
  return float(std::exp2(double(product)) * double(c.c1) - double(c.c1));
}
