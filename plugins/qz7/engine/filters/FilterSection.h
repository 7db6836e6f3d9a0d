#pragma once
// The filter of one synth voice: low-pass, band-pass, notch or high-pass of order 1 to 4 with a
// resonance from 0 to 1. Two coefficient sets for two cutoffs let a modulated render sweep
// between them sample by sample (filter FM). Setters only compare and store; coefficients are
// designed at the next render that needs them. The section holds no signal state: each channel
// passes its own FilterSectionState.
#include <cstdint>

#include "qz7/engine/filters/FilterSections.h"

namespace VEXA_QXR_Lumora {

// One channel's recursion state. Low-/high-pass: values 0 and 1 the first biquad (second and
// first delay), 2 and 3 the second, 4 the one-pole; band modes: 2i and 2i+1 for stage i.
struct FilterSectionState {
  float v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

class FilterSection {
 public:
  enum Mode : int32_t { kLowPass = 0, kBandPass = 1, kBandReject = 2, kHighPass = 3 };

  explicit FilterSection(float sampleRate = 1.0f) { Init(sampleRate); }
  // Pass-through sections, cutoffs at rate/4, resonance 0, order 2, low-pass, everything due.
  void Init(float sampleRate);

  // Keeps resonance, mode and order; re-applies both cutoffs under the new limits.
  void SetSampleRate(float rate);
  // Limited to 0.495 × the rate (NaN too); the angle never below that of 20 Hz.
  void SetCutoff(float hz);
  void SetModulatedCutoff(float hz);
  // Limited to 0..1; NaN gives 1.
  void SetResonance(float resonance);
  // A new mode also clears the next rendered channel's state.
  void SetMode(int32_t mode);
  void SetOrder(int32_t order);
  // Poles on the unit circle ring only from a non-zero state: in low- and high-pass modes the
  // first biquad's state gets the cutoff angle.
  void SeedSelfOscillation(FilterSectionState& state) const;
  void GetOneZeroGain(FilterSectionState& state) const { SeedSelfOscillation(state); }

  // With coefficient set 0; in place, or from input to output.
  void Render(float* buffer, int32_t frames, FilterSectionState& state);
  void RenderTo(const float* input, float* output, int32_t frames, FilterSectionState& state);
  // Per sample between set 0 (modulation -1) and set 1 (+1), linear in the coefficients.
  void RenderModulated(float* buffer, const float* modulation, int32_t frames,
                       FilterSectionState& state);
  void RenderModulatedTo(const float* input, float* output, const float* modulation, int32_t frames,
                         FilterSectionState& state);

  // Two channels, each exactly as its own Render/RenderTo/RenderModulated(To) call, left
  // first; `input` null renders in place.
  void RenderPair(const float* const input[2], float* const output[2], const float* modulation,
                  int32_t frames, FilterSectionState& left, FilterSectionState& right);

  // Section i of the cascade at the first cutoff, designed on the side: band modes give the
  // band biquad for every i < order; low-/high-pass the biquads, then a one-pole reported as
  // (b0, b1, 0, a1, 0). True when a further section follows.
  bool GetSectionCoefficients(int32_t i, double& b0, double& b1, double& b2, double& a1,
                              double& a2) const;

  static void ComputeLowPass(FilterCoefficientSet& set, float angle, float resonance,
                             int32_t order);
  static void ComputeHighPass(FilterCoefficientSet& set, float angle, float resonance,
                              int32_t order);

  float GetSampleRate() const { return fSampleRate; }
  float GetHighestCutoff() const { return fHighestCutoff; }
  float GetLowestAngle() const { return fLowestAngle; }
  float GetCutoff() const { return fCutoff[0]; }
  float GetModulatedCutoff() const { return fCutoff[1]; }
  float GetAngle() const { return fAngle[0]; }
  float GetModulatedAngle() const { return fAngle[1]; }
  float GetResonance() const { return fResonance; }
  int32_t GetOrder() const { return fOrder; }
  int32_t GetMode() const { return fMode; }
  bool IsDirty(int set) const { return fDirty[set]; }
  bool IsResetPending() const { return fResetPending; }
  const FilterCoefficientSet& GetCoefficientSet(int set) const { return fSets[set]; }
  const AllpassS0Ladder<float>& GetBandSection(int set) const { return fBands[set]; }

 private:
  void ApplyCutoff(int set, float hz);
  void ComputeCoefficients(int set);
  // Applies a pending reset to `state` and redesigns set 0 when due.
  void UpdateCoefficients(FilterSectionState& state);
  void UpdateModulatedCoefficients(FilterSectionState& state);

  FilterCoefficientSet fSets[2];
  AllpassS0Ladder<float> fBands[2];
  float fSampleRate = 0.0f;
  float fHighestCutoff = 0.0f;
  float fLowestAngle = 0.0f;
  float fCutoff[2] = {0.0f, 0.0f};
  float fResonance = 0.0f;
  float fAngle[2] = {0.0f, 0.0f};
  int32_t fOrder = 2;
  int32_t fMode = kLowPass;
  bool fDirty[2] = {true, true};
  bool fResetPending = true;
};

}  // namespace VEXA_QXR_Lumora
