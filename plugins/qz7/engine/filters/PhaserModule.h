#pragma once
// Effect slot 1's phaser: two lattice all-passes per channel whose angles a sine LFO sweeps
// together; mixed with the dry signal their phase makes the moving notches. The right pair
// follows the mirrored sweep.
#include <array>
#include <climits>
#include <cstdint>

#include "lumora/Generator.h"
#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/filters/FilterSections.h"

namespace VEXA_QXR_Lumora {

class PhaserModule {
 public:
  PhaserModule();
  PhaserModule(const PhaserModule&) = delete;
  PhaserModule& operator=(const PhaserModule&) = delete;

  // Ramps: 0 width, 1 depth, 2 mix.
  void SetRate(float hz) { fLfo.SetFrequency(hz); }
  void SetWidth(float w, int32_t n) { fRamps.SetTarget(0, Clamp01(w), n); }
  void SetDepth(float d, int32_t n) { fRamps.SetTarget(1, Clamp01(d), n); }
  void SetMix(float m, int32_t n) { fRamps.SetTarget(2, Clamp01(m), n); }
  void SetSampleRate(float rate);
  void Clear();
  void SetEnabled(bool on);
  void Allocate() { fHouse.silenceCounter = INT_MAX; }
  void Free() { fLfo.ResetPhase(); }
  void RenderMono(const EffectBlock& b) { Render(b, false); }
  void RenderStereo(const EffectBlock& b) { Render(b, true); }

  int32_t TailLength() const { return fTailLength; }
  float GetSampleRate() const { return fSampleRate; }
  // The sections' shared second coefficient at a width.
  float WidthK2(float width) const { return fC0 + fC1 * width + fC2 * width * width; }
  float HighAngleFactor() const { return fHighFactor; }
  float LowAngleFactor() const { return fLowFactor; }
  const std::array<float, 8>& States() const { return fStates; }
  const EffectHousekeeping& Housekeeping() const { return fHouse; }

  // Hooks of the render prologue; the phaser owns no delay memory.
  void ClearSlice(int32_t) {}
  void ClearDone() {}
  void TailEnded() { Clear(); }
  void AdvanceIdle(int32_t n) {
    if (fRamps.active) fRamps.Advance(n);
  }

 private:
  static float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
  void Render(const EffectBlock& b, bool stereo);
  void SetK2(float k2);

  std::array<AllpassS0Lattice<float>, 4> fSections;  // A, B (left), C, D (right)
  std::array<float, 8> fStates{};
  float fSampleRate = 1.0f;
  float fHighFactor = 0.0f;
  float fLowFactor = 0.0f;
  float fC0 = 0.0f, fC1 = 0.0f, fC2 = 0.0f;
  SineOsc fLfo;
  RampGroup<3> fRamps;
  EffectHousekeeping fHouse;
  int32_t fTailLength = 0;
};

}  // namespace VEXA_QXR_Lumora
