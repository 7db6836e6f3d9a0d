#pragma once
// The rhythmic gate after the voices: on every step of a tempo-locked pattern a gain shape
// (attack up to 1, sustain at 1, decay down to the floor level, rest at the floor until the step
// ends), or the floor for the whole step when the step's pattern bit is clear. With swing, steps
// alternate between a long and a short length. Step grid, note values, speed menu and swing law
// are the arpeggiator's, so both stay aligned at one speed.
#include <cstdint>

#include "qz7/engine/StepGrid.h"
#include "qz7/engine/TempoInfo.h"

namespace VEXA_QXR_Lumora {

class PatternGate {
 public:
  enum Stage : int32_t { kAttack = 0, kSustain, kDecay, kRest, kOffStep };

  void SetEnabled(bool on) { fEnabled = on; }
  void SetDepth(float depth) { fFloor = 1.0f - depth; }
  // Fractions of the step; a change recomputes the lengths.
  void SetAttack(float fraction);
  void SetSustain(float fraction);
  void SetDecay(float fraction);
  void SetSwing(float percent);
  // A speed-menu index (0..23), then a resynchronisation at the tempo.
  void SetSpeed(int32_t menuIndex, const TempoInfo& tempo);
  void SetPattern(uint32_t bits) { fPattern = bits; }
  void SetPatternLength(int32_t n);
  void SetSampleRate(float rate);

  // Places the gate on the song position's step; the level carries on from where it is.
  void Resync(const TempoInfo& tempo);
  // Applies the gain from sample `offset` of the buffers; channels flagged silent only move
  // the state on.
  void RenderStereo(int32_t n, int32_t offset, float* const* buffers, const uint8_t* silent);
  void RenderMono(int32_t n, int32_t offset, float* buffer, uint8_t silent);
  void Advance(int32_t n);

  struct Lengths {
    int32_t step = 0, attack = 0, sustain = 0, decay = 0, rest = 0;
  };
  const Lengths& LongLengths() const { return fLong; }
  const Lengths& ShortLengths() const { return fShort; }
  int32_t StepSamples() const { return fStepSamples; }
  int32_t GetStage() const { return fStage; }
  float GetLevel() const { return fLevel; }
  int32_t GetPatternStep() const { return fPatternStep; }
  int32_t GetSamplesIntoStage() const { return fSamplesIntoStage; }
  bool InLongPhase() const { return fLongPhase; }

 private:
  template <int32_t kChannels>
  void Walk(int32_t n, float* a, float* b);
  void ComputeLengths();
  int32_t StageLength(int32_t stage) const;
  bool StepPlays(int32_t step) const;
  void NextStep();

  float fSampleRate = 1.0f;
  int32_t fNoteValue = 17;  // a quarter note
  uint32_t fPattern = 1;
  int32_t fPatternLength = 16;
  float fFloor = 0.0f;
  float fAttack = 0.25f;
  float fSustain = 0.5f;
  float fDecay = 0.25f;
  StepGrid::Swing fSwing;
  int32_t fStepSamples = 0;  // 0 until the first resynchronisation
  Lengths fLong;
  Lengths fShort;
  bool fEnabled = false;
  int32_t fStage = kAttack;
  float fLevel = 0.0f;
  int32_t fPatternStep = 0;
  int32_t fSamplesIntoStage = 0;
  bool fLongPhase = true;
};

}  // namespace VEXA_QXR_Lumora
