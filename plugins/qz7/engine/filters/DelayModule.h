#pragma once
// Effect slot 2's stereo delay: free or tempo-synced times per channel, crossed feedback through
// a resonant filter per channel, wet/dry mix. The fed-back sample is limited, so a loop whose
// gain exceeds 1 saturates instead of running away.
#include <atomic>
#include <cstdint>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/filters/DelayLine.h"
#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/filters/FilterSections.h"

namespace VEXA_QXR_Lumora {

class DelayModule {
 public:
  enum Ramp : size_t {
    kLeftDelay,
    kRightDelay,
    kFeedback,
    kMix,
    kLeftAngle,
    kRightAngle,
    kResonance
  };
  enum FilterMode : int32_t { kLowPass, kBandPass, kBandReject, kHighPass };
  // The level the line's slots are held within: far above any normal signal.
  static constexpr float kFeedbackLimit = 16.0f;

  explicit DelayModule(float maximumDelayMs = 2000.0f);
  DelayModule(const DelayModule&) = delete;
  DelayModule& operator=(const DelayModule&) = delete;

  void SetSampleRate(float rate);
  void Allocate();
  void Free();
  void Clear();
  void Reset();
  void SetEnabled(bool on);

  void SetTime1Ms(float ms, int32_t n);
  void SetTime2Ms(float ms, int32_t n);
  void SetFeedback(float f, int32_t n);
  void SetResonance(float r, int32_t n);
  void SetFreq1(float hz, int32_t n);
  void SetFreq2(float hz, int32_t n);
  void SetMix(float m, int32_t n);
  void SetFilterMode(int32_t mode);
  void SetTime1(float noteValue, const TempoInfo& tempo);
  void SetTime2(float noteValue, const TempoInfo& tempo);
  void SetSync(bool on, const TempoInfo& tempo);
  void UpdateSyncedTime1(const TempoInfo& tempo);
  void UpdateSyncedTime2(const TempoInfo& tempo);
  void UpdateSyncedTimes(const TempoInfo& tempo);

  // Stereo in and out, or mono-in: reads the left channel and writes both.
  void RenderStereo(const EffectBlock& b);
  void RenderMono(const EffectBlock& b);
  // The two filter families' renders that those pick by the mode.
  void RenderStereoBiquad(const EffectBlock& b);
  void RenderStereoLattice(const EffectBlock& b);
  void RenderMonoBiquad(const EffectBlock& b);
  void RenderMonoLattice(const EffectBlock& b);

  int32_t TailLength() const;
  void UpdateFilter(int channel);

  // The editor asks these from its own thread.
  bool LeftOutOfRange() const { return fOutOfRange[0].load(std::memory_order_relaxed); }
  bool RightOutOfRange() const { return fOutOfRange[1].load(std::memory_order_relaxed); }
  bool IsSynced() const { return fSynced != 0; }
  int32_t GetFilterMode() const { return fFilterMode; }
  float GetSampleRate() const { return fSampleRate; }
  const RampGroup<7>& Ramps() const { return fRamps; }
  const DelayLine<float>& Line(int channel) const { return channel == 0 ? fLeft : fRight; }
  const DirectForm2TransposeSOS<float>& Biquad(int channel) const { return fBiquad[channel]; }
  const AllpassS0Lattice<float>& Lattice(int channel) const { return fLattice[channel]; }
  const EffectHousekeeping& Housekeeping() const { return fHouse; }

  // Hooks of the render prologue.
  void ClearSlice(int32_t c);
  void ClearDone() { ZeroStates(); }
  void TailEnded() { ZeroStates(); }
  void AdvanceIdle(int32_t n);

 private:
  bool UsesLattice() const { return fFilterMode == kBandPass || fFilterMode == kBandReject; }
  template <bool Lattice>
  void Render(const EffectBlock& b, EffectVariant variant);
  template <bool Lattice>
  void Process(float* left, float* right, const float* inRight, int32_t count,
               const RampValues<7>& v, bool ramping);
  float AngleOf(float hz) const;
  float WholeSamples(float seconds) const;
  void UpdateSyncedTime(int channel, const TempoInfo& tempo);
  void ZeroStates();

  DelayLine<float> fLeft, fRight;
  DirectForm2TransposeSOS<float> fBiquad[2];
  AllpassS0Lattice<float> fLattice[2];
  float fStates[2][4] = {};
  float fSampleRate = 100.0f;
  float fMaximumDelay;  // seconds
  float fTimeMs[2] = {0.0f, 0.0f};
  float fFrequency[2] = {20.0f, 20.0f};
  float fNoteValue[2] = {0.0f, 0.0f};
  RampGroup<7> fRamps;
  EffectHousekeeping fHouse;
  int32_t fFilterMode = kLowPass;
  int32_t fSynced = 0;
  std::atomic<bool> fOutOfRange[2] = {false, false};
};

}  // namespace VEXA_QXR_Lumora
