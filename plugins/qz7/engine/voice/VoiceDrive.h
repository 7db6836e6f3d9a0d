#pragma once
// The drive stage of a voice: a soft clipper c − b·c³ on c = clip(a·x, −1, 1) whose gain a and
// cubic coefficient b follow the drive amount d: a = 1, b = 3.5·d up to d = 0.1, then a = 10·d,
// b = 0.35 (up to 20 dB of gain into a fixed curve that peaks at 0.65). The amount moves through
// a linear ramp; while it runs, a and b follow it sample by sample.
#include <cmath>
#include <cstdint>

#include "qz7/engine/voice/LinearRamp.h"

namespace VEXA_QXR_Lumora {

class VoiceDrive {
 public:
  // 0 ramp samples: the amount and the law jump; otherwise a ramp towards the amount starts.
  void SetLevel(float amount, int32_t rampSamples);

  // The same amounts for every buffer; in place, or from inputs to outputs.
  void ProcessMono(int32_t n, float* buffer);
  void ProcessMonoTo(int32_t n, const float* input, float* output);
  void ProcessStereo(int32_t n, float* left, float* right);
  void ProcessStereoTo(int32_t n, const float* inLeft, const float* inRight, float* outLeft,
                       float* outRight);
  void ProcessQuad(int32_t n, float* a, float* b, float* c, float* d);

  const LinearRamp& Amount() const { return fAmount; }
  float GetGain() const { return fGain; }
  float GetCoefficient() const { return fCoefficient; }

  struct Law {
    float gain;
    float coefficient;
  };
  static Law LawFor(float amount);
  // The clip is a difference of absolute values, so the law has no branch.
  static float Shape(float x, float gain, float coefficient) {
    const float g = gain * x;
    const float c = std::fabs(g + 1.0f) * 0.5f - std::fabs(g - 1.0f) * 0.5f;
    return c - coefficient * (c * c * c);
  }

 private:
  template <int32_t kChannels>
  void Process(int32_t n, const float* const* in, float* const* out);

  LinearRamp fAmount;
  float fCoefficient = 0.0f;
  float fGain = 1.0f;
};

}  // namespace VEXA_QXR_Lumora
