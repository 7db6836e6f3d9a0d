#pragma once
// Conditions each input channel for analysis: a second-order Butterworth low-pass at 700 Hz,
// then a first-order bilinear low-pass at 700 Hz, which isolate a bass's fundamental.
#include <cstdint>

#include "Biquad.h"

namespace ovrane {

class InputStage {
 public:
  explicit InputStage(double rate);
  void SetSampleRate(double rate);

  // Channels are independent; the states carry over between calls.
  void Process(const float* const* inputs, float* const* outputs, int32_t channels, int32_t frames,
               BiquadState* biquadStates, double* firstOrderStates) const;

  const BiquadCoefficients& GetBiquad() const { return fBiquad; }
  const FirstOrderCoefficients& GetFirstOrder() const { return fFirstOrder; }

  static constexpr double kFrequency = 700.0;

 private:
  BiquadCoefficients fBiquad{1.0, 0.0, 0.0, 0.0, 0.0};
  FirstOrderCoefficients fFirstOrder{1.0, 0.0, 0.0};
};

}  // namespace ovrane
