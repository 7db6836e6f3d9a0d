#pragma once
// Log mappings of 0..1 parameter values: f(v) = 10^((v - offset)·scale) - bias, built from the
// values L and H at 0 and 1 (before the bias).
#include <cstdint>

#include "RampPair.h"

namespace ovrane {

struct LogCurve {
  double bias;
  double scale;   // log10(H) - log10(L)
  double offset;  // -log10(L) / scale
  double low;     // L

  static LogCurve FromRange(double low, double high, double bias);
  // Taken as L·10^(v·scale) - bias, the same curve, so that f(0) is exactly L - bias: a
  // master volume of 0 is silence, which 10^(log10 L) - L misses by a rounding.
  double operator()(double v) const;
};

// The curve over a ramp {v, dv} of n frames (n >= 1): the value at frame 0 and the straight
// increment per frame to the value at frame n.
RampPair ComputeLogRamp(const LogCurve& curve, RampPair ramp, int32_t n);

}  // namespace ovrane
