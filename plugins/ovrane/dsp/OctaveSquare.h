#pragma once
// Two sources derived from the conditioned input by fixed circuits. The octave rectifies the
// input (doubling its fundamental) and band-passes it (430 Hz high-pass, 8 kHz low-pass,
// gain 5). The square steps between the input's positive and negative peaks with its
// polarity, with a dead zone of ±35 % of the level, band-limited (10 Hz high-pass, 15 kHz
// low-pass, gain 0.85).
#include <cstdint>

#include "Biquad.h"

namespace ovrane {

struct OctaveFilter {
  BiquadCoefficients highPass{};  // H1, 430 Hz unless set otherwise
  BiquadCoefficients lowPass{};   // L1, 8 kHz
  double highPassFrequency;
  double lowPassFrequency;

  explicit OctaveFilter(double rate, double highPassAt = 430.0, double lowPassAt = 8000.0)
      : highPassFrequency(highPassAt), lowPassFrequency(lowPassAt) {
    SetSampleRate(rate);
  }
  void SetSampleRate(double rate);
};

struct SquareFilter {
  BiquadCoefficients highPass{};  // H2, 10 Hz
  BiquadCoefficients lowPass{};   // L2, 15 kHz

  explicit SquareFilter(double rate) { SetSampleRate(rate); }
  void SetSampleRate(double rate);
};

// Frames m .. m + n - 1 of each channel; buffers start at the slice start.
void RenderOctave(const OctaveFilter& filter, const float* const* conditioned,
                  float* const* outputs, int32_t channels, int32_t n, int32_t m,
                  BiquadState* highPassStates, BiquadState* lowPassStates, double gain = 5.0);

// How the square's dead zone is tested: the band 0.35 × level in single precision, or the
// sample and the level widened to double against 0.35 in double.
enum class DeadZone { kSingle, kDouble };

void RenderSquare(const SquareFilter& filter, const float* const* conditioned,
                  float* const* outputs, const float* const* positivePeaks,
                  const float* const* negativePeaks, const float* const* levels, int32_t channels,
                  int32_t n, int32_t m, BiquadState* lowPassStates, BiquadState* highPassStates,
                  double gain = 0.85, DeadZone deadZone = DeadZone::kSingle);

}  // namespace ovrane
