#pragma once
// Coefficient designers: each fills a section from an angle w = 2π·f/rate (radians per sample)
// and a shape value.
#include "qz7/engine/filters/FilterSections.h"

namespace VEXA_QXR_Lumora {

// Bilinear one-pole: t = tan(w/2), c = 1/(1 + t); low-pass b0 = b1 = c·t, high-pass b0 = c,
// b1 = -c; a1 = (t - 1)·c. Single precision.
struct OnePoleCoefficients {
  static void Compute(DirectForm2TransposeFOS<float>& section, float w, bool lowPass);
};

// One biquad of a Butterworth-type cascade of order 2, 3 or 4 whose damping is divided by the
// resonance factor r ≥ 1 (by √r at order 4); r = +∞ puts the poles on the unit circle.
struct CascadeSectionCoefficients {
  static void Compute(DirectForm2TransposeSOS<float>& section, float w, float r, bool lowPass,
                      int order, int index);
};

// The plain low-/high-pass biquad from Q, in single precision.
struct BiquadCoefficients {
  static void Compute(DirectForm2TransposeSOS<float>& section, float w, float q, bool lowPass);
};

// The tunable band of an allpass A centred on w and `octaves` wide: (x - A(x))/2 is a band-pass
// and (x + A(x))/2 a notch. The band is narrowed so that its upper edge stays below π.
struct LatticeBandCoefficients {
  static void Set(AllpassS0Ladder<float>& section, float w, float octaves) {
    Compute(section, w, octaves);
  }
  static void SetLattice(AllpassS0Lattice<float>& section, float w, float octaves) {
    ComputeLattice(section, w, octaves);
  }
  static void Compute(AllpassS0Ladder<float>& section, float w, float octaves);
  static void ComputeLattice(AllpassS0Lattice<float>& section, float w, float octaves);
  // The second-order sections equal to (1 - A)/2 and (1 + A)/2.
  static void ToBandPassSection(DirectForm2TransposeSOS<float>& section,
                                const AllpassS0Ladder<float>& band);
  static void ToBandRejectSection(DirectForm2TransposeSOS<float>& section,
                                  const AllpassS0Ladder<float>& band);
};

using GainFunction = float (*)(float);
float ReciprocalSqrt(float x);

// A first-order shelf with its corner at w: `flag` set gives low frequencies the gain g and
// high ones unit gain, clear the other way round; `gain` maps g to the allpass's corner factor.
// The caller's floating-point environment (modes and exception flags) is left as it was, also
// when `gain` throws.
struct ShelfCoefficients {
  static void Compute(AllPassLatticeFOS<float>& section, float w, float g, bool flag,
                      GainFunction gain);
};

}  // namespace VEXA_QXR_Lumora
