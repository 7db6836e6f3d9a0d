#pragma once
// The pattern sequencer modulation source: up to 16 step levels whose step is found afresh from
// the song position every control period, so it follows jumps and loops; swing lengthens the
// first step of each pair.
#include <array>
#include <cstddef>
#include <cstdint>

#include "qz7/engine/TempoInfo.h"

namespace VEXA_QXR_Lumora {

class PatternSequencer {
 public:
  void SetSampleRate(float rate);
  void SetSpeed(int32_t menuIndex);
  void SetLength(int32_t n) { fLength = n < 1 ? 1 : (n > 16 ? 16 : n); }
  void SetStepLevel(int32_t i, float level) {
    if (i >= 0 && i < 16) fLevels[static_cast<size_t>(i)] = level;
  }
  void SetSwing(float percent);
  // Once per control period: finds the step and returns its level.
  float SyncToPosition(const TempoInfo& tempo);

  int32_t CurrentStep() const { return fCurrentStep; }
  float StepLength() const { return fStepLength; }
  bool InFirstHalf() const { return fInFirstHalf; }
  float FirstFactor() const { return fFirstFactor; }
  float SecondFactor() const { return fSecondFactor; }
  int32_t Speed() const { return fSpeed; }

 private:
  float fSampleRate = 1.0f;
  int32_t fSpeed = 1;
  std::array<float, 16> fLevels{};
  int32_t fLength = 16;
  float fSwing = 0.0f;
  float fFirstFactor = 1.0f;
  float fSecondFactor = 1.0f;
  float fStepLength = 1.0f;
  int32_t fCurrentStep = 0;
  bool fInFirstHalf = false;
};

}  // namespace VEXA_QXR_Lumora
