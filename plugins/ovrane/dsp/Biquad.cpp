#include "Biquad.h"

#include <cmath>

namespace ovrane {

double LimitDesignFrequency(double frequency, double rate) {
  const double limit = 0.49 * rate;
  return frequency > limit ? limit : frequency;
}

namespace {
struct Section {
  double c, alpha, k;
};
Section Prepare(double frequency, double rate) {
  const double w = kTwoPi * LimitDesignFrequency(frequency, rate) / rate;
  const double c = std::cos(w);
  const double alpha = std::sin(w) * kSqrtHalf;
  return {c, alpha, 1.0 / (1.0 + alpha)};
}
}  // namespace

BiquadCoefficients ButterworthLowPass(double frequency, double rate) {
  const Section s = Prepare(frequency, rate);
  const double b0 = (0.5 - 0.5 * s.c) * s.k;
  return {b0, 2.0 * b0, b0, -2.0 * s.c * s.k, (1.0 - s.alpha) * s.k};
}

BiquadCoefficients ButterworthHighPass(double frequency, double rate) {
  const Section s = Prepare(frequency, rate);
  const double b0 = (0.5 + 0.5 * s.c) * s.k;
  return {b0, -2.0 * b0, b0, -2.0 * s.c * s.k, (1.0 - s.alpha) * s.k};
}

FirstOrderCoefficients BilinearLowPass(double frequency, double rate) {
  const double w = kTwoPi * LimitDesignFrequency(frequency, rate) / rate;
  const double t = std::tan(w / 2.0);
  const double e = 1.0 / (1.0 + t);
  return {e * t, e * t, (t - 1.0) * e};
}

}  // namespace ovrane
