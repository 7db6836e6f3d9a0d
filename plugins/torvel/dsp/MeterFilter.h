#pragma once
// The needle: a second-order all-pole low-pass with a DC gain of 1.110417, its output held
// between the needle's rest and its stop. Meter input per frame by meter mode (+4 dB, +8 dB or
// gain reduction), read from the output level or the control voltage.
#include <cstdint>

namespace torvel {

class MeterFilter {
 public:
  static constexpr double kScale = 1.110417;
  static constexpr double kRest = 0.1110417;
  static constexpr double kTop = 1.65 * kScale;

  explicit MeterFilter(double rate) { SetSampleRate(rate); }
  // New coefficients; the states stay.
  void SetSampleRate(double rate);
  void ResetStates() { fY1 = fY2 = kRest; }

  double Next(double x) {
    double y = fB0 * x - fA1 * fY1 - fA2 * fY2;
    if (!(y >= kRest)) y = kRest;  // NaN rests too
    if (y > kTop) y = kTop;
    fY2 = fY1;
    fY1 = y;
    return y;
  }
  // In place over `values`.
  void Run(double* values, int32_t frames);
  // Zero input over `frames` frames written to `values`; true when the needle is back at rest.
  bool Decay(double* values, int32_t frames);

  double GetB0() const { return fB0; }
  double GetA1() const { return fA1; }
  double GetA2() const { return fA2; }
  double GetY1() const { return fY1; }
  double GetY2() const { return fY2; }

 private:
  double fB0 = 0.0, fA1 = 0.0, fA2 = 0.0;
  double fY1 = kRest, fY2 = kRest;
};

enum MeterMode : int32_t { kMeterPlus4 = 1, kMeterPlus8 = 2, kMeterGainReduction = 3 };

// The meter input of one frame from the output level (|out|, or the mean of the two channels'
// magnitudes) or from the control voltage.
double MeterInput(int32_t mode, float level, float controlVoltage);

}  // namespace torvel
