#include "MeterFilter.h"

namespace torvel {

void MeterFilter::SetSampleRate(double rate) {
  constexpr double alpha = 0.000251570328779887;
  constexpr double beta = 0.002762575194598681;
  constexpr double gamma = 0.01148233508658787;
  const double fs2 = rate * rate;
  const double a0 = alpha * fs2 + beta * rate + gamma;
  fB0 = kScale * 0.04592934034635147 / a0;
  fA1 = (0.02296467017317574 - 0.000503140657559774 * fs2) / a0;
  fA2 = (alpha * fs2 + gamma - beta * rate) / a0;
}

void MeterFilter::Run(double* values, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) values[i] = Next(values[i]);
}

bool MeterFilter::Decay(double* values, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) values[i] = Next(0.0);
  return fY1 == kRest && fY2 == kRest;
}

double MeterInput(int32_t mode, float level, float controlVoltage) {
  switch (mode) {
    case kMeterPlus4: return level * 10.9742 + 0.0225777;
    case kMeterPlus8: return level * 6.72282 + 0.0577941;
    case kMeterGainReduction: return controlVoltage * -1.54064 - 2.68023;
    default: return 0.0;
  }
}

}  // namespace torvel
