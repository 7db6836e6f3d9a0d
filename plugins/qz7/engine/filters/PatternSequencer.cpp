#include "qz7/engine/filters/PatternSequencer.h"

#include <cmath>

#include "qz7/engine/filters/NoteValueTable.h"
#include "qz7/engine/oscillators/TempoClocks.h"

namespace VEXA_QXR_Lumora {

void PatternSequencer::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fCurrentStep = 0;
}

void PatternSequencer::SetSpeed(int32_t menuIndex) { fSpeed = NoteMenuIndexToNoteValue(menuIndex); }

void PatternSequencer::SetSwing(float percent) {
  fSwing = percent * 0.01f;
  const float r = fSwing / 3.0f;
  fSecondFactor = 1.0f - r;
  fFirstFactor = percent >= 0.0f ? 1.0f + r : 2.0f - fSecondFactor;
}

float PatternSequencer::SyncToPosition(const TempoInfo& tempo) {
  float samples = fSampleRate * static_cast<float>(NoteValueSeconds(fSpeed, tempo));
  if (samples != std::floor(samples)) samples = std::floor(samples + 0.5f);
  fStepLength = samples;
  const double p = tempo.SongPositionBeats(tempo.samplePosition);
  const StepPairPosition at =
      LocateStepPair(p, NoteValueBeats(fSpeed, tempo), fFirstFactor, fLength);
  fInFirstHalf = at.inFirst;
  fCurrentStep = at.step;
  return fLevels[static_cast<size_t>(fCurrentStep)];
}

}  // namespace VEXA_QXR_Lumora
