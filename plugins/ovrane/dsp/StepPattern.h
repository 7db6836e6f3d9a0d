#pragma once
// The 16-step pattern: each step that is on plays attack, hold and release (fractions of the
// step) and rests for the remainder; a step that is off rests for the whole step. Step
// lengths are note values at the host tempo; while the transport plays the pattern is locked
// to the song position.
#include <cstdint>

#include "Tempo.h"

namespace ovrane {

class StepPattern {
 public:
  enum Stage : int32_t { kAttack, kHold, kRelease, kRemainder, kStepOff };

  void SetAttackFraction(float fraction);
  void SetHoldFraction(float fraction);
  void SetReleaseFraction(float fraction);
  void SetEnabled(bool enabled) { fEnabled = enabled ? 1 : 0; }
  void SetStepCount(int32_t count);  // kept within 1 .. 32
  void SetStepBits(uint32_t bits) { fStepBits = bits; }
  // Stores the speed (a note value index) and syncs to the tempo.
  void SetSpeed(int32_t index, const Tempo& tempo);
  void Sync(const Tempo& tempo);
  void Render(float* row, int32_t n);

  int32_t GetCurrentStep() const { return fStep; }
  int32_t GetStage() const { return fStage; }
  int32_t GetStepLength() const { return fStepLength; }
  int32_t GetAttackFrames() const { return fAttackFrames; }
  int32_t GetHoldFrames() const { return fHoldFrames; }
  int32_t GetReleaseFrames() const { return fReleaseFrames; }
  int32_t GetRemainderFrames() const { return fRemainderFrames; }
  float GetLevel() const { return fLevel; }

 private:
  void ComputeLengths();
  bool StepOn(int32_t step) const { return (fStepBits >> (step & 31)) & 1u; }
  void NextStep();

  int32_t fSpeed = 4;
  uint32_t fStepBits = 1;
  int32_t fStepCount = 16;
  float fFloor = 0.0f;
  float fAttack = 0.25f;
  float fHold = 0.5f;
  float fRelease = 0.25f;
  int32_t fStepLength = 0;
  int32_t fAttackFrames = 0;
  int32_t fHoldFrames = 0;
  int32_t fReleaseFrames = 0;
  int32_t fRemainderFrames = 0;
  uint8_t fEnabled = 0;
  int32_t fStage = kAttack;
  float fLevel = 0.0f;
  int32_t fStep = 0;
  int32_t fPosition = 0;  // frames into the stage
};

}  // namespace ovrane
