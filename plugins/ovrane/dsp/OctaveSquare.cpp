#include "OctaveSquare.h"

#include <cmath>

namespace ovrane {

void OctaveFilter::SetSampleRate(double rate) {
  highPass = ButterworthHighPass(430.0, rate);
  lowPass = ButterworthLowPass(8000.0, rate);
}

void SquareFilter::SetSampleRate(double rate) {
  highPass = ButterworthHighPass(10.0, rate);
  lowPass = ButterworthLowPass(15000.0, rate);
}

void RenderOctave(const OctaveFilter& filter, const float* const* conditioned,
                  float* const* outputs, int32_t channels, int32_t n, int32_t m,
                  BiquadState* highPassStates, BiquadState* lowPassStates) {
  for (int32_t c = 0; c < channels; ++c) {
    const float* x = conditioned[c] + m;
    float* out = outputs[c] + m;
    for (int32_t i = 0; i < n; ++i) {
      const float r = std::fabs(x[i]);
      const float h = static_cast<float>(RunBiquad(filter.highPass, highPassStates[c], r));
      out[i] = static_cast<float>(5.0 * RunBiquad(filter.lowPass, lowPassStates[c], h));
    }
  }
}

void RenderSquare(const SquareFilter& filter, const float* const* conditioned,
                  float* const* outputs, const float* const* positivePeaks,
                  const float* const* negativePeaks, const float* const* levels, int32_t channels,
                  int32_t n, int32_t m, BiquadState* lowPassStates, BiquadState* highPassStates) {
  for (int32_t c = 0; c < channels; ++c) {
    float* out = outputs[c] + m;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = m + i;
      const float x = conditioned[c][j], band = 0.35f * levels[c][j];
      const float s = x > band ? positivePeaks[c][j] : x < -band ? negativePeaks[c][j] : 0.0f;
      const float h = static_cast<float>(RunBiquad(filter.highPass, highPassStates[c], s));
      out[i] = static_cast<float>(0.85 * RunBiquad(filter.lowPass, lowPassStates[c], h));
    }
  }
}

}  // namespace ovrane
