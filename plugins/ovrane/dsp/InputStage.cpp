#include "InputStage.h"

namespace ovrane {

InputStage::InputStage(double rate) { SetSampleRate(rate); }

void InputStage::SetSampleRate(double rate) {
  fBiquad = ButterworthLowPass(kFrequency, rate);
  fFirstOrder = BilinearLowPass(kFrequency, rate);
}

void InputStage::Process(const float* const* inputs, float* const* outputs, int32_t channels,
                         int32_t frames, BiquadState* biquadStates,
                         double* firstOrderStates) const {
  for (int32_t c = 0; c < channels; ++c) {
    const float* in = inputs[c];
    float* out = outputs[c];
    BiquadState& s = biquadStates[c];
    double& s2 = firstOrderStates[c];
    for (int32_t i = 0; i < frames; ++i) {
      const float y = static_cast<float>(RunBiquad(fBiquad, s, in[i]));
      out[i] = static_cast<float>(RunFirstOrder(fFirstOrder, s2, y));
    }
  }
}

}  // namespace ovrane
