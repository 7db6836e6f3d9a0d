#include "StepPattern.h"

#include <algorithm>
#include <cmath>

#include "RampPair.h"

namespace ovrane {

void StepPattern::SetAttackFraction(float fraction) {
  if (fraction == fAttack) return;
  fAttack = fraction;
  ComputeLengths();
}

void StepPattern::SetHoldFraction(float fraction) {
  if (fraction == fHold) return;
  fHold = fraction;
  ComputeLengths();
}

void StepPattern::SetReleaseFraction(float fraction) {
  if (fraction == fRelease) return;
  fRelease = fraction;
  ComputeLengths();
}

void StepPattern::SetStepCount(int32_t count) { fStepCount = std::clamp(count, 1, 32); }

void StepPattern::ComputeLengths() {
  // A fraction from a ramp that is no number gives no frames rather than an undefined cast.
  const float length = static_cast<float>(fStepLength);
  fAttackFrames = TruncateToInt(fAttack * length);
  const float hold = std::min(fHold, 1.0f - fAttack);
  fHoldFrames = TruncateToInt(hold * length);
  const float release = std::min(fRelease, 1.0f - fAttack - hold);
  fReleaseFrames = TruncateToInt(length * release);
  fRemainderFrames =
      TruncateToInt(length - static_cast<float>(fReleaseFrames) - static_cast<float>(fHoldFrames) -
                    static_cast<float>(fAttackFrames));
}

void StepPattern::SetSpeed(int32_t index, const Tempo& tempo) {
  fSpeed = index;
  Sync(tempo);
}

void StepPattern::Sync(const Tempo& tempo) {
  if (!fEnabled) return;
  if (!tempo.IsUsable()) {
    // Nothing to lock to: the pattern runs on at the last step length, never below a frame.
    if (fStepLength < 1) {
      fStepLength = 1;
      ComputeLengths();
    }
    return;
  }
  const double T = tempo.beatLength, S = tempo.scale;
  const int32_t length = std::max(1, RoundHalfAway(NoteValue(fSpeed, tempo.barLength / S) * S * T));
  if (length != fStepLength) {
    fStepLength = length;
    ComputeLengths();
  }
  if (!tempo.playing) return;
  const double cycle = double(length) * fStepCount * (1.0 / T);
  const double q = tempo.position - std::floor(tempo.position / cycle) * cycle;
  const int32_t g = RoundHalfAway(q * T);
  fStep = (g / length) % fStepCount;
  int32_t o = g - length * (g / length);
  if (StepOn(fStep)) {
    if (o < fAttackFrames) {
      fStage = kAttack;
      fLevel =
          (1.0f - fFloor) * (1.0f / static_cast<float>(fAttackFrames)) * static_cast<float>(o) +
          fFloor;
    } else if ((o -= fAttackFrames) < fHoldFrames) {
      fStage = kHold;
      fLevel = 1.0f;
    } else if ((o -= fHoldFrames) < fReleaseFrames) {
      fStage = kRelease;
      fLevel =
          (fFloor - 1.0f) * (1.0f / static_cast<float>(fReleaseFrames)) * static_cast<float>(o) +
          1.0f;
    } else {
      o -= fReleaseFrames;
      fStage = kRemainder;
      fLevel = 0.0f;
    }
  } else {
    fStage = kStepOff;
    fLevel = 0.0f;
  }
  fPosition = o;
}

void StepPattern::NextStep() {
  fStep = (fStep + 1) % fStepCount;
  fPosition = 0;
  fStage = StepOn(fStep) ? kAttack : kStepOff;
}

void StepPattern::Render(float* row, int32_t n) {
  if (!fEnabled) return;
  if (fStepLength < 1) {  // never synced: a step of one frame, so that every step takes time
    fStepLength = 1;
    ComputeLengths();
  }
  int32_t i = 0;
  while (i < n) {
    switch (fStage) {
      case kAttack: {
        const int32_t left = fAttackFrames - fPosition;
        const int32_t k = std::clamp(left, 0, n - i);
        const float step = left > 0 ? (1.0f - fLevel) / static_cast<float>(left) : 0.0f;
        for (int32_t j = 0; j < k; ++j) row[i++] = fLevel += step;
        fPosition += k;
        if (fPosition >= fAttackFrames) {
          fStage = kHold;
          fLevel = 1.0f;
          fPosition = 0;
        }
        break;
      }
      case kHold: {
        const int32_t k = std::clamp(fHoldFrames - fPosition, 0, n - i);
        for (int32_t j = 0; j < k; ++j) row[i++] = 1.0f;
        fPosition += k;
        if (fPosition >= fHoldFrames) {
          fStage = kRelease;
          fPosition = 0;
        }
        break;
      }
      case kRelease: {
        const int32_t left = fReleaseFrames - fPosition;
        const int32_t k = std::clamp(left, 0, n - i);
        const float step = left > 0 ? (fFloor - fLevel) / static_cast<float>(left) : 0.0f;
        for (int32_t j = 0; j < k; ++j) row[i++] = fLevel += step;
        fPosition += k;
        if (fPosition >= fReleaseFrames) {
          fStage = kRemainder;
          fLevel = fFloor;
          fPosition = 0;
        }
        break;
      }
      case kRemainder:
      case kStepOff: {
        const int32_t length = fStage == kRemainder ? fRemainderFrames : fStepLength;
        const int32_t k = std::clamp(length - fPosition, 0, n - i);
        for (int32_t j = 0; j < k; ++j) row[i++] = fFloor;
        fPosition += k;
        if (fPosition >= length) NextStep();
        break;
      }
      default: NextStep(); break;
    }
  }
}

}  // namespace ovrane
