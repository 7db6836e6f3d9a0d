#include "LogCurve.h"

#include <cmath>

namespace ovrane {

LogCurve LogCurve::FromRange(double low, double high, double bias) {
  const double scale = std::log10(high) - std::log10(low);
  return {bias, scale, -std::log10(low) / scale, low};
}

double LogCurve::operator()(double v) const { return low * std::pow(10.0, v * scale) - bias; }

RampPair ComputeLogRamp(const LogCurve& curve, RampPair ramp, int32_t n) {
  const float start = static_cast<float>(
      powf(10.0f, static_cast<float>((ramp.value - curve.offset) * curve.scale)) - curve.bias);
  const float endValue = ramp.value + static_cast<float>(n) * ramp.change;
  const double end =
      powf(10.0f, static_cast<float>((endValue - curve.offset) * curve.scale)) - curve.bias;
  return {start, static_cast<float>((end - start) / n)};
}

}  // namespace ovrane
