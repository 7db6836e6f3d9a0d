#include "qz7/engine/voice/EnvelopeFollower.h"

#include <algorithm>
#include <cmath>

namespace VEXA_QXR_Lumora {

// A time of 0 counts as one sample, so that phase follows its input at once.
EnvelopeFollower::Pole EnvelopeFollower::StagePole(float ms) const {
  Pole p;
  p.coefficient = std::exp(-3000.0f / std::max(1.0f, ms * fSampleRate));
  p.gain = 1.0f - p.coefficient;
  return p;
}

void EnvelopeFollower::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fInput.coefficient = std::exp(-1000.0f / rate);
  fInput.gain = 1.0f - fInput.coefficient;
  fRelease = StagePole(fReleaseMs);
  fAttack = StagePole(fAttackMs);
}

void EnvelopeFollower::SetAttackTime(float ms) {
  if (ms == fAttackMs) return;
  fAttackMs = ms;
  fAttack = StagePole(ms);
}

void EnvelopeFollower::SetReleaseTime(float ms) {
  if (ms == fReleaseMs) return;
  fReleaseMs = ms;
  fRelease = StagePole(ms);
}

template <bool kStereo>
void EnvelopeFollower::Process(int32_t count, int32_t first, const float* left, const float* right,
                               EnvelopeFollowerState& st) const {
  float s = st.s, e1 = st.e1, e2 = st.e2, e3 = st.e3;
  for (int32_t i = first; i < first + count; ++i) {
    const float x =
        kStereo ? std::max(std::fabs(left[i]), std::fabs(right[i])) : std::fabs(left[i]);
    s = fInput.gain * x + fInput.coefficient * s;
    const Pole& p = e1 > s ? fRelease : fAttack;
    e1 = p.coefficient * e1 + p.gain * s;
    e2 = p.coefficient * e2 + p.gain * e1;
    e3 = p.coefficient * e3 + p.gain * e2;
  }
  st.s = s;
  st.e1 = e1;
  st.e2 = e2;
  st.e3 = e3;
}

void EnvelopeFollower::ProcessStereo(int32_t count, int32_t first, const float* left,
                                     const float* right, EnvelopeFollowerState& state) const {
  Process<true>(count, first, left, right, state);
}

void EnvelopeFollower::ProcessMono(int32_t count, int32_t first, const float* buffer,
                                   EnvelopeFollowerState& state) const {
  Process<false>(count, first, buffer, nullptr, state);
}

}  // namespace VEXA_QXR_Lumora
