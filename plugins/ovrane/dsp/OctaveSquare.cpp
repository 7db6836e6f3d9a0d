#include "OctaveSquare.h"

#include <cmath>

namespace ovrane {

void OctaveFilter::SetSampleRate(double rate) {
  highPass = ButterworthHighPass(highPassFrequency, rate);
  lowPass = ButterworthLowPass(lowPassFrequency, rate);
}

void SquareFilter::SetSampleRate(double rate) {
  highPass = ButterworthHighPass(10.0, rate);
  lowPass = ButterworthLowPass(15000.0, rate);
}

void RenderOctave(const OctaveFilter& filter, const float* const* conditioned,
                  float* const* outputs, int32_t channels, int32_t n, int32_t m,
                  BiquadState* highPassStates, BiquadState* lowPassStates, double gain) {
  for (int32_t c = 0; c < channels; ++c) {
    const float* x = conditioned[c] + m;
    float* out = outputs[c] + m;
    for (int32_t i = 0; i < n; ++i) {
      const float r = std::fabs(x[i]);
      const float h = static_cast<float>(RunBiquad(filter.highPass, highPassStates[c], r));
      out[i] = static_cast<float>(gain * RunBiquad(filter.lowPass, lowPassStates[c], h));
    }
  }
}

void RenderSquare(const SquareFilter& filter, const float* const* conditioned,
                  float* const* outputs, const float* const* positivePeaks,
                  const float* const* negativePeaks, const float* const* levels, int32_t channels,
                  int32_t n, int32_t m, BiquadState* lowPassStates, BiquadState* highPassStates,
                  double gain, DeadZone deadZone) {
  for (int32_t c = 0; c < channels; ++c) {
    float* out = outputs[c] + m;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = m + i;
      const float x = conditioned[c][j];
      bool above, below;
      if (deadZone == DeadZone::kSingle) {
        const float band = 0.35f * levels[c][j];
        above = x > band;
        below = x < -band;
      } else {
        const double band = 0.35 * double(levels[c][j]);
        above = double(x) > band;
        below = -band > double(x);
      }
      const float s = above ? positivePeaks[c][j] : below ? negativePeaks[c][j] : 0.0f;
      const float h = static_cast<float>(RunBiquad(filter.highPass, highPassStates[c], s));
      out[i] = static_cast<float>(gain * RunBiquad(filter.lowPass, lowPassStates[c], h));
    }
  }
}

}  // namespace ovrane
