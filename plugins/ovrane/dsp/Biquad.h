#pragma once
// Second-order sections of the voice's fixed filters (Butterworth, Q = 1/sqrt 2) in
// transposed direct form II, and the first-order bilinear low-pass. Coefficients and states
// are doubles; samples are floats.
#include <cstdint>

namespace ovrane {

constexpr double kTwoPi = 6.28318530717958;
constexpr double kSqrtHalf = 0.70710678118655;

// A fixed filter's design frequency is kept below 0.49 × the sample rate: at and above the
// Nyquist frequency the section would be unstable (a 15 kHz low-pass below 30 kHz). Below the
// limit, as at 32 kHz, the design stands as given.
double LimitDesignFrequency(double frequency, double rate);

struct BiquadCoefficients {
  double b0, b1, b2, a1, a2;
};

struct BiquadState {
  double s0 = 0.0, s1 = 0.0;
};

BiquadCoefficients ButterworthLowPass(double frequency, double rate);
BiquadCoefficients ButterworthHighPass(double frequency, double rate);

// y = b0·x + s1; s1 = b1·x + s0 - a1·y; s0 = b2·x - a2·y.
inline double RunBiquad(const BiquadCoefficients& c, BiquadState& s, double x) {
  const double y = c.b0 * x + s.s1;
  s.s1 = c.b1 * x + s.s0 - c.a1 * y;
  s.s0 = c.b2 * x - c.a2 * y;
  return y;
}

struct FirstOrderCoefficients {
  double b0, b1, a1;
};

// Bilinear first-order low-pass: t = tan(w / 2), b0 = b1 = t / (1 + t), a1 = (t - 1) / (1 + t).
FirstOrderCoefficients BilinearLowPass(double frequency, double rate);

// z = b0·y + s; s = b1·y - a1·z.
inline double RunFirstOrder(const FirstOrderCoefficients& c, double& s, double y) {
  const double z = c.b0 * y + s;
  s = c.b1 * y - c.a1 * z;
  return z;
}

}  // namespace ovrane
