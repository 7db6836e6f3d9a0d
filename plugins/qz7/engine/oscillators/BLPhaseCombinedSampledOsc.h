#pragma once
// The band-limited oscillator base: one table set read at two phases, the oscillator phase a
// and b = a + w, and the difference of the two reads. Two neighbouring tables of the set are
// crossfaded by weight m, so no harmonic passes half the sample rate at any frequency:
//   sample = ((lo(a) - lo(b))·(1 - m) + (hi(a) - hi(b))·m)·gain + offset
// The set (tables and their ascending increment limits) belongs to a process-wide store; the
// oscillator only points into it.
#include <cstdint>
#include <limits>

#include "gui/pane/PaneSupport.h"
#include "lumora/Generator.h"
#include "qz7/engine/oscillators/Wave.h"

namespace VEXA_QXR_Lumora {

class BLPhaseCombinedSampledOsc : public Generator,
                                  public virtual Invariable<BLPhaseCombinedSampledOsc> {
 public:
  // Render and RenderSyncOut go in runs in which neither read phase wraps; the others write
  // every frame's phase first, then turn the buffer into samples.
  VEXA_LUMORA_RENDERS
  // Inside the current increment interval only the weight moves; outside it, a new search.
  void Recompute() override;
  // The output at the current phase, without advancing.
  virtual float ValueAtPhase() const;

  // Binary search for the first limit not below the increment: above every limit the last
  // table alone, at or below the first the first table alone, else the pair around it.
  void SelectTables();
  // The one-sample value for the oscillator phase `a` (b = fractional part of a + w).
  float ValueAt(float a) const;

  const BLWave* GetLo() const { return fLo; }
  const BLWave* GetHi() const { return fHi; }
  float GetWeight() const { return fWeight; }
  float GetLower() const { return fLower; }
  float GetUpper() const { return fUpper; }
  float GetWidth() const { return fWidth; }
  float GetOffset() const { return fOffset; }
  float GetGain() const { return fGain; }

 protected:
  explicit BLPhaseCombinedSampledOsc(const WaveTable* tables);
  // The set's limits; picks a pair to read from at once, while the first Recompute still
  // searches.
  void SetLimits(const float* first, const float* end);

  float ValueAt(float a, float b) const {
    const float lo = fLo->At(a) - fLo->At(b);
    const float hi = fHi->At(a) - fHi->At(b);
    return (lo * (1.0f - fWeight) + hi * fWeight) * fGain + fOffset;
  }

  float fWidth = 0.5f;
  float fOffset = 0.0f;
  float fGain = 1.0f;

 private:
  template <bool kSyncOut>
  void RenderRuns(float* out, int32_t n, uint8_t* syncOut);
  template <bool kFM, bool kSyncIn, bool kSyncOut>
  void RenderFrames(float* out, int32_t n, const float* fm, float depth, const uint8_t* syncIn,
                    uint8_t* syncOut);

  const BLWave* fLo = nullptr;
  const BLWave* fHi = nullptr;
  float fLower = std::numeric_limits<float>::quiet_NaN();
  float fUpper = std::numeric_limits<float>::quiet_NaN();
  float fWeight = 0.0f;
  const float* fLimitsFirst = nullptr;
  const float* fLimitsEnd = nullptr;
  const WaveTable* fTables = nullptr;
};

}  // namespace VEXA_QXR_Lumora
