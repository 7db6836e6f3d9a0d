#include "lumora/Envelope.h"

#include <algorithm>
#include <cmath>

namespace VEXA_QXR_Lumora {
namespace Envelope {

namespace {
constexpr float kLn65536 = 11.090355f;

float ReleaseMultiplier(float frames) { return frames == 0.0f ? 0.0f : expf(-kLn65536 / frames); }

// Frames of a stage: ceil(x), at least 1 and at most what is left.
int32_t StageFrames(float x, int32_t left) {
  const float frames = std::ceil(x);
  if (!(frames < static_cast<float>(left))) return left;
  return std::max(1, static_cast<int32_t>(frames));
}
}  // namespace

void ADSR::State::Reset() {
  fLevel = 0.0f;
  fStage = kIdle;
  fNotes = 0;
}

void ADSR::State::Start(float velocity) {
  fVelocity = velocity;
  fStage = kAttack;
  if (fMode == 2) {
    fNotes = 1;
  } else if (fMode == 1) {
    ++fNotes;
  } else if (fNotes <= 0) {
    fLevel = 0.0f;
    ++fNotes;
  }
}

void ADSR::State::Release(float velocity) {
  if (--fNotes > 0) return;
  fReleaseVelocity = velocity;
  fNotes = 0;
  fStage = kRelease;
}

bool ADSR::State::IsFinished(float threshold) {
  return (fStage == kRelease && threshold >= fLevel) ||
         (fLevel == 0.0f && (fStage == kDecay || fStage == kSustain));
}

ADSR::ADSR() { SetSampleRate(1.0f); }

void ADSR::ComputeAttack() {
  fAttackFrames = std::max(1.0f, fSampleRate * fAttackMs * 0.001f);
  fAttackFramesRange = std::max(1.0f, fSampleRate * fAttackMs2 * 0.001f) - fAttackFrames;
  fInvAttackFrames = 1.0f / fAttackFrames;
  fInvAttackFramesMax = 1.0f / (fAttackFrames + fAttackFramesRange);
}

void ADSR::ComputeDecay() {
  fDecayFrames = std::max(1.0f, fDecayMs * fSampleRate * 0.001f);
  fDecayStep = (fSustain - 1.0f) / fDecayFrames;
}

void ADSR::SetAttack(float ms, float ms2) {
  fAttackMs = ms;
  fAttackMs2 = ms2;
  ComputeAttack();
}

void ADSR::SetDecay(float ms) {
  fDecayMs = ms;
  ComputeDecay();
}

void ADSR::SetSustain(float level) {
  fSustain = level;
  fDecayStep = (level - 1.0f) / fDecayFrames;
}

void ADSR::SetRelease(float ms, float ms2) {
  fReleaseMs = ms;
  fReleaseMs2 = ms2;
  const float n = fSampleRate * ms * 0.001f;
  const float n2 = fSampleRate * ms2 * 0.001f;
  fReleaseCoef = ReleaseMultiplier(n);
  fReleaseCoefRange = ReleaseMultiplier(n2) - fReleaseCoef;
}

void ADSR::SetSampleRate(float rate) {
  fSampleRate = rate;
  ComputeAttack();
  ComputeDecay();
  SetRelease(fReleaseMs, fReleaseMs2);
}

void ADSR::Render(State& state, float* out, void*, int32_t n) const {
  float level = state.fLevel;
  int32_t stage = state.fStage;
  int32_t i = 0;
  while (i < n) {
    const int32_t left = n - i;
    switch (stage) {
      case kAttack: {
        const float length = state.fVelocity * fAttackFramesRange + fAttackFrames;
        const float step = 1.0f / length;
        const int32_t k = StageFrames((1.0f - level) * length, left);
        for (int32_t j = 0; j < k; ++j) out[i++] = level += step;
        if (level >= 1.0f) {
          level = 1.0f;
          stage = kDecay;
        }
        break;
      }
      case kDecay: {
        const int32_t k = StageFrames((level - fSustain) * fDecayFrames, left);
        for (int32_t j = 0; j < k; ++j) out[i++] = level += fDecayStep;
        if (level <= fSustain) {
          level = fSustain;
          stage = kSustain;
        }
        break;
      }
      case kRelease: {
        const float c = state.fReleaseVelocity * fReleaseCoefRange + fReleaseCoef;
        while (i < n) out[i++] = level *= c;
        break;
      }
      default:  // sustain, and the idle stages, which hold their level
        while (i < n) out[i++] = level;
        break;
    }
  }
  state.fLevel = level;
  state.fStage = stage;
}

}  // namespace Envelope
}  // namespace VEXA_QXR_Lumora
