#pragma once
// Phase floors and run-length ceilings of the oscillators: round to a whole number by adding
// and subtracting 2^23 (toward the side of x's sign, where the sum has unit spacing), then one
// step of correction. From 2^23 up every float is whole already.

namespace VEXA_QXR_Lumora {

inline float PhaseRound(float x) {
  constexpr float kTwo23 = 8388608.0f;
  return x >= 0.0f ? (x + kTwo23) - kTwo23 : (x - kTwo23) + kTwo23;
}

inline float PhaseFloor(float x) {
  if (!(x < 8388608.0f && x > -8388608.0f)) return x;
  const float r = PhaseRound(x);
  return r > x ? r - 1.0f : r;
}

inline float PhaseCeil(float x) {
  if (!(x < 8388608.0f && x > -8388608.0f)) return x;
  const float r = PhaseRound(x);
  return r < x ? r + 1.0f : r;
}

}  // namespace VEXA_QXR_Lumora
