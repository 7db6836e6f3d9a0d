#pragma once
// Random signals on the generator contract: white and pink noise for the voice oscillators,
// sample and hold, sample and ramp and a smoothed random walk for the LFOs. Their phase still
// runs at the set frequency: it times the sync flags, the held levels and the ramps.
#include <atomic>
#include <cmath>
#include <cstdint>

#include "lumora/Generator.h"
#include "qz7/engine/filters/FilterSections.h"

namespace VEXA_QXR_Lumora {

// The process-wide linear congruential generator, 0 at load and never seeded; one step is
// state·1664525 + 1013904223. The audio thread's sources and the editor's randomising both step
// it: compare-and-swap keeps concurrent steps from losing one another.
extern std::atomic<uint32_t> gRandomState;

// One step; returns the new state.
uint32_t RandomStep();
// [0, 1) from the low 23 bits of a state.
float RandomUnitValue(uint32_t state);
// One step as a value in [-1, 1).
float RandomUniform();

// The two roads of the random sources. `Source` supplies Next(phase), the sample at that phase
// (its state moves once per sample), and Wrap(), run each time the phase passes 1.
// `Source` also supplies TickValue(), its Tick: each source orders its step and its phase step
// itself.
template <class Source>
class RandomGenerator : public Generator {
 public:
  VEXA_LUMORA_RENDERS

 protected:
  // Whole cycles at a time: the run up to the phase's next wrap, cut at a sync input.
  void RenderRuns(float* out, int32_t n, const uint8_t* syncIn, uint8_t* syncOut);
  // Frame by frame under linear FM.
  void RenderFrames(float* out, int32_t n, const float* fm, float depth, const uint8_t* syncIn,
                    uint8_t* syncOut);
  // Tick's phase step: the integer part removed.
  void AdvanceOne() {
    fPhase += fPhaseIncrement;
    fPhase -= std::floor(fPhase);
  }
};

// Uniform in [-1, 1); ignores frequency modulation (its FM renders are the plain ones).
class WhiteNoise : public RandomGenerator<WhiteNoise> {
 public:
  WhiteNoise();
  float TickValue();
  float GetLastValue() const { return fLast; }

  float Next(float) { return fLast = RandomUniform(); }
  void Wrap() {}
  static constexpr bool kIgnoresFM = true;

 private:
  float fLast;
};

// Voss-McCartney pink noise: 16 rows, row r replaced when the counter has r trailing zero
// bits, plus one white term, on the generator's own congruential state.
class PinkNoise : public RandomGenerator<PinkNoise> {
 public:
  static constexpr int kRows = 16;

  PinkNoise();
  float TickValue();
  void InitRows(uint32_t seed);
  static uint32_t SumInts(const uint32_t* begin, const uint32_t* end, uint32_t start);

  float Next(float);
  void Wrap() {}
  static constexpr bool kIgnoresFM = false;

  float GetLastValue() const { return fLast; }
  const uint32_t* GetRows() const { return fRows; }
  uint32_t GetSum() const { return fSum; }
  uint32_t GetCounter() const { return fCounter; }
  uint32_t GetState() const { return fState; }

 private:
  uint32_t StepState() { return fState = fState * 1664525u + 1013904223u; }

  float fLast = 0.0f;
  uint32_t fState = 0xAAAAAAAAu;
  uint32_t fSeed = 0xAAAAAAAAu;
  uint32_t fRows[kRows] = {};
  uint32_t fSum = 0;
  uint32_t fCounter = 0;
};

// A walk of uniform steps in [-0.1, 0.1) kept inside [-1, 1], through two one-pole low-passes
// at the generator's frequency.
class RandomWalkNoise : public RandomGenerator<RandomWalkNoise> {
 public:
  RandomWalkNoise() = default;
  ~RandomWalkNoise() override = default;
  void ResetPhase() override;
  float TickValue();
  // Redesigns the smoothing for the new frequency and clears its states.
  void Recompute() override;

  // The walk after one step of unit value `unit`.
  static float NextWalk(float walk, float unit);
  float Next(float);
  void Wrap() {}
  static constexpr bool kIgnoresFM = false;

  const DirectForm2TransposeFOS<float>& GetSection() const { return fSection; }
  float GetWalk() const { return fWalk; }

 private:
  DirectForm2TransposeFOS<float> fSection;
  float fS1 = 0.0f;
  float fS2 = 0.0f;
  float fWalk = 0.0f;
};

// A new random level at every wrap of the phase, held for the cycle.
class SampleAndHoldOsc : public RandomGenerator<SampleAndHoldOsc> {
 public:
  SampleAndHoldOsc() = default;
  void ResetPhase() override;
  float TickValue();

  float Next(float) const { return fHeld; }
  void Wrap() { fHeld = RandomUniform(); }
  static constexpr bool kIgnoresFM = false;
  float GetHeld() const { return fHeld; }

 private:
  float fHeld = 0.0f;
};

// Straight ramps between random levels in [-1, 1], one segment per cycle.
class SampleAndRampOsc : public RandomGenerator<SampleAndRampOsc> {
 public:
  SampleAndRampOsc() = default;
  void ResetPhase() override;
  float TickValue();
  // The next segment: it starts at the old target and moves by one random step.
  void Step();
  // The target reached from `start` by the step r: turned back where it would leave [-1, 1].
  static float StepTarget(float start, float r);

  float Next(float phase) const { return (1.0f - phase) * fStart + phase * fTarget; }
  void Wrap() { Step(); }
  static constexpr bool kIgnoresFM = false;
  float GetStart() const { return fStart; }
  float GetTarget() const { return fTarget; }

 private:
  float fStart = 0.0f;
  float fTarget = 0.0f;
};

extern template class RandomGenerator<WhiteNoise>;
extern template class RandomGenerator<PinkNoise>;
extern template class RandomGenerator<RandomWalkNoise>;
extern template class RandomGenerator<SampleAndHoldOsc>;
extern template class RandomGenerator<SampleAndRampOsc>;

}  // namespace VEXA_QXR_Lumora
