#pragma once
// Effect slot 2's reverb: per channel a loop of three stages (feedback line, two LFO-swept
// all-passes), rotated back with a gain from the reverberation time; the stage sum is damped
// by a high shelf, diffused by three all-passes and spread over both outputs. Works on chunks
// no longer than the shortest line, so each stage reads its feedback before writing it.
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

#include "lumora/Generator.h"
#include "qz7/engine/filters/DelayLine.h"
#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/filters/FilterSections.h"

namespace VEXA_QXR_Lumora {

class ReverbModule {
 public:
  static constexpr int kLines = 12;
  // Base lengths at 44100 Hz; the right side differs by a sample for decorrelation.
  static const std::array<int32_t, kLines> kLeftLengths;
  static const std::array<int32_t, kLines> kRightLengths;

  ReverbModule();
  ReverbModule(const ReverbModule&) = delete;
  ReverbModule& operator=(const ReverbModule&) = delete;

  void SetCutFreq(float hz, int32_t n);
  void SetTime(float ms, int32_t n);
  void SetSpread(float s, int32_t n) { fRamps.SetTarget(3, Clamp01(s), n); }
  void SetMix(float m, int32_t n) { fRamps.SetTarget(2, Clamp01(m), n); }
  void SetSampleRate(float rate);
  void SetBlockSize(int32_t n);
  void Allocate();
  void Free();
  void Clear();
  void Reset();
  void SetEnabled(bool on);
  void RenderStereo(const EffectBlock& b) { Render(b, EffectVariant::kStereo); }
  void RenderMono(const EffectBlock& b) { Render(b, EffectVariant::kMonoIn); }

  int32_t TailLength() const { return fTailLength; }
  float LoopGain() const { return fLoopGain; }
  float ModulationDepth() const { return fDepth; }
  int32_t BlockSize() const { return fBlockSize; }
  const DelayLine<float>& Line(int side, int i) const {
    return fLines[side][static_cast<size_t>(i)];
  }
  int32_t BaseLength(int side, int i) const { return fBase[side][static_cast<size_t>(i)]; }
  int32_t ShortestLength() const { return fShortest; }
  int32_t LongestLength() const { return fLongest; }
  const AllPassLatticeFOS<float>& Damping() const { return fDamping; }
  const EffectHousekeeping& Housekeeping() const { return fHouse; }

  // Hooks of the render prologue.
  void ClearSlice(int32_t c);
  void ClearDone() { fDampState = {0.0f, 0.0f}; }
  void TailEnded() { fDampState = {0.0f, 0.0f}; }
  void AdvanceIdle(int32_t n);

 private:
  static float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
  void RecomputeGain();
  void RecomputeDamping();
  void Render(const EffectBlock& b, EffectVariant variant);
  void RenderPart(float* inL, float* inR, float* outL, float* outR, int32_t n);
  void AllocateBuffers();

  std::array<std::array<DelayLine<float>, kLines>, 2> fLines;
  std::array<std::array<int32_t, kLines>, 2> fBase{};
  float fLoopGain = 0.0f;
  AllPassLatticeFOS<float> fDamping;
  std::array<float, 2> fDampState{};
  float fSampleRate = 100.0f;
  int32_t fBlockSize = 128;
  float fCutHz = 0.0f;
  RampGroup<4> fRamps;             // 0 damping angle, 1 time in seconds, 2 mix, 3 spread
  std::unique_ptr<float[]> fWork;  // 8 buffers: left wet, stages 1-3, right wet, stages 1-3
  std::unique_ptr<float[]> fLfoValues;
  SineOsc fLfo;
  float fDepth = 1.0f;
  EffectHousekeeping fHouse;
  int32_t fShortest = 0;
  int32_t fLongest = 0;
  int32_t fTailLength = 0;
};

}  // namespace VEXA_QXR_Lumora
