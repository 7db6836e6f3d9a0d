#include "qz7/engine/voice/VoiceDrive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "qz7/engine/voice/SampleLoops.h"

namespace VEXA_QXR_Lumora {

VoiceDrive::Law VoiceDrive::LawFor(float amount) {
  const bool soft = amount <= 0.1f;
  return {soft ? 1.0f : 10.0f * amount, soft ? 3.5f * amount : 0.35f};
}

void VoiceDrive::SetLevel(float amount, int32_t rampSamples) {
  if (rampSamples <= 0) {
    const Law law = LawFor(amount);
    fGain = law.gain;
    fCoefficient = law.coefficient;
    fAmount.SetTarget(amount, 0);
    return;
  }
  fAmount.SetTarget(amount, rampSamples);
}

template <int32_t kChannels>
void VoiceDrive::Process(int32_t n, const float* const* in, float* const* out) {
  int32_t pos = 0;
  while (pos < n) {
    if (fAmount.increment == 0.0f) {
      const int32_t rest = n - pos;
      if (fAmount.value == 0.0f) {
        for (int32_t c = 0; c < kChannels; ++c) {
          if (in[c] != out[c])
            std::memcpy(out[c] + pos, in[c] + pos, sizeof(float) * static_cast<size_t>(rest));
        }
        return;
      }
      const float a = fGain, b = fGain == 1.0f ? fCoefficient : 0.35f;
      ForEach4(pos, rest, [&](int32_t i) {
        for (int32_t c = 0; c < kChannels; ++c) out[c][i] = Shape(in[c][i], a, b);
      });
      return;
    }
    const int32_t k = std::min(n - pos, fAmount.remaining);
    const float start = fAmount.value, increment = fAmount.increment;
    const bool ends = k >= fAmount.remaining;
    fAmount.Advance(k);
    ForEach4(pos, k, [&](int32_t i) {
      const Law law = LawFor(start + static_cast<float>(i - pos) * increment);
      for (int32_t c = 0; c < kChannels; ++c)
        out[c][i] = Shape(in[c][i], law.gain, law.coefficient);
    });
    if (ends) {
      // The static law goes on with the last ramped sample's values.
      const Law last = LawFor(start + static_cast<float>(k - 1) * increment);
      fGain = last.gain;
      fCoefficient = last.coefficient;
    }
    pos += k;
  }
}

void VoiceDrive::ProcessMono(int32_t n, float* buffer) { Process<1>(n, &buffer, &buffer); }

void VoiceDrive::ProcessMonoTo(int32_t n, const float* input, float* output) {
  Process<1>(n, &input, &output);
}

void VoiceDrive::ProcessStereo(int32_t n, float* left, float* right) {
  const float* in[2] = {left, right};
  float* out[2] = {left, right};
  Process<2>(n, in, out);
}

void VoiceDrive::ProcessStereoTo(int32_t n, const float* inLeft, const float* inRight,
                                 float* outLeft, float* outRight) {
  const float* in[2] = {inLeft, inRight};
  float* out[2] = {outLeft, outRight};
  Process<2>(n, in, out);
}

void VoiceDrive::ProcessQuad(int32_t n, float* a, float* b, float* c, float* d) {
  const float* in[4] = {a, b, c, d};
  float* out[4] = {a, b, c, d};
  Process<4>(n, in, out);
}

}  // namespace VEXA_QXR_Lumora
