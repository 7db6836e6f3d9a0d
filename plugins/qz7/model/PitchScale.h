#pragma once
// The frequency scale on which frequency properties are stored: 0..22000 Hz onto 0..1,
// logarithmic above about 50 Hz and nearly linear below. The rounding of every step (which
// products are float, which are double) is part of the stored values, so patches, defaults and
// the engine agree to the bit.

struct PitchScaleConstants {
  float c0;  // the octave span, 8.7845
  float c1;  // 22000 / (2^c0 - 1)
  float c2;  // 1 / c0
  float c3;  // (2^c0 - 1) / 22000
};

// Computed on the first call, then shared.
const PitchScaleConstants& GetPitchScaleConstants();

// log2(f x c3 + 1) x c2: the product in float, the rest in double, rounded to float.
float FrequencyToPitchScale(float frequency);
// 2^(x x c0) x c1 - c1: the product in float, the rest in double, rounded to float.
float PitchScaleToFrequency(float scale);
