#pragma once
// The level of the audio input as a modulation source: the rectified input smoothed with a 1 ms
// time constant, then three one-pole stages in cascade that all switch between the attack and the
// release coefficients, chosen each sample by whether the first stage lies above the input.
// A stage of time t covers 95 % of a step in t (coefficient exp(−3000 / (t·rate)), t in ms).
#include <cstdint>
#include <limits>

namespace VEXA_QXR_Lumora {

struct EnvelopeFollowerState {
  float s = 0.0f;   // smoothed input
  float e1 = 0.0f;  // first stage
  float e2 = 0.0f;  // second stage
  float e3 = 0.0f;  // output
};

class EnvelopeFollower {
 public:
  // Each setter recomputes only when its value changes.
  void SetSampleRate(float rate);
  void SetAttackTime(float ms);
  void SetReleaseTime(float ms);

  // count samples from index first; the stereo form follows the larger magnitude of the two.
  void ProcessStereo(int32_t count, int32_t first, const float* left, const float* right,
                     EnvelopeFollowerState& state) const;
  void ProcessMono(int32_t count, int32_t first, const float* buffer,
                   EnvelopeFollowerState& state) const;

  struct Pole {
    float coefficient = 0.0f;
    float gain = 1.0f;
  };
  const Pole& Input() const { return fInput; }
  const Pole& Attack() const { return fAttack; }
  const Pole& Release() const { return fRelease; }

 private:
  template <bool kStereo>
  void Process(int32_t count, int32_t first, const float* left, const float* right,
               EnvelopeFollowerState& state) const;
  Pole StagePole(float ms) const;

  float fSampleRate = std::numeric_limits<float>::quiet_NaN();  // the first rate always counts
  float fAttackMs = 10.0f;
  float fReleaseMs = 100.0f;
  Pole fInput;
  Pole fRelease;
  Pole fAttack;
};

}  // namespace VEXA_QXR_Lumora
