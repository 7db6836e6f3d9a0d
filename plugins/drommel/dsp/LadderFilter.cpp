#include "LadderFilter.h"

#include <cstring>

namespace drommel {

LadderFilter::LadderFilter(double rate, float cutoff, float feedback) {
  fLadder.SetSampleRate(rate);
  fLadder.Reset({cutoff, 0.0f}, {feedback, 0.0f});
}

void LadderFilter::SetSampleRate(double rate, float cutoff, float feedback) {
  fLadder.SetSampleRate(rate);
  fLadder.Reset({cutoff, 0.0f}, {feedback, 0.0f});
  fEnableCount = kEnabled;
}

void LadderFilter::Process(const float* const* in, float* const* out, ovrane::LadderState* states,
                           int32_t channels, FilterRamps ramps, int32_t b, int32_t n) {
  if (n <= 0) return;
  // The ladder works in place on the output.
  for (int32_t c = 0; c < channels; ++c)
    if (out[c] != in[c]) std::memcpy(out[c] + b, in[c] + b, sizeof(float) * size_t(n));
  // Until the rate is known the coefficients mean nothing: the mix passes.
  if (fEnableCount <= 0) return;
  fLadder.RunControlled(out, states, channels,
                        {ramps.cutoff, ramps.cutoffStep, ramps.feedback, ramps.feedbackStep}, b, n);
}

}  // namespace drommel
