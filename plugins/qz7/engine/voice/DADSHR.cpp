#include "qz7/engine/voice/DADSHR.h"

#include <algorithm>
#include <cmath>

namespace VEXA_QXR_Lumora {
namespace Envelope {

namespace {

// Whole samples of a non-negative count; never the hold-until-released mark, 0 for NaN.
int32_t TruncSamples(float x) {
  if (!(x >= 1.0f)) return 0;
  if (x >= 2147483520.0f) return DADSHR::kHoldUntilReleased - 1;
  return static_cast<int32_t>(x);
}

// Samples a stage needs for a distance, at least 1 and at most what is left of the block.
int32_t RunLength(float needed, int32_t remaining) {
  if (!(needed > 1.0f)) return 1;
  return needed < static_cast<float>(remaining) ? static_cast<int32_t>(needed) : remaining;
}

}  // namespace

void DADSHR::State::Reset() {
  fStage = kIdle;
  fLevel = 0.0f;
  fRunLevel = 0.0;
  fDelayCountdown = kLoadDelay;
  fReleaseWait = kLoadReleaseWait;
  fHoldCountdown = 0;
  fGateCount = 0;
}

void DADSHR::State::Restart(float factor) {
  fAttackFactor = factor;
  fStage = kDelay;
  fDelayCountdown = kLoadDelay;
  fReleaseWait = kLoadReleaseWait;
  fHoldCountdown = 0;
}

void DADSHR::State::Start(float factor) {
  switch (fTriggerMode) {
    case kLegato:
      if (fGateCount > 0) {
        ++fGateCount;
        return;
      }
      fLevel = 0.0f;
      Restart(factor);
      fGateCount = 1;
      return;
    case kRetrigger:
      Restart(factor);
      fGateCount = std::max(fGateCount, 0) + 1;
      return;
    default:
      Restart(factor);
      fGateCount = 1;
      return;
  }
}

void DADSHR::State::Release(float factor) {
  if (--fGateCount > 0) return;
  fReleaseFactor = factor;
  fGateCount = 0;
  fStage = kRelease;
}

bool DADSHR::State::IsFinished(float threshold) {
  if (fStage == kRelease) return fLevel <= threshold;
  return (fStage == kDecay || fStage == kHold) && fLevel == 0.0f;
}

bool DADSHR::State::IsDone() const {
  if (fStage == kIdle) return true;
  return (fStage == kDecay || fStage == kHold || fStage == kRelease) && fLevel <= 0.0f;
}

DADSHR::DADSHR() { SetSampleRate(1.0f); }

void DADSHR::SetSampleRate(float rate) {
  fSampleRate = rate;
  ComputeDelay();
  ComputeAttack();
  ComputeDecay();
  ComputeHold();
  ComputeRelease();
}

void DADSHR::SetDelay(float ms) {
  fDelayMs = ms;
  ComputeDelay();
}

void DADSHR::SetAttack(float ms, float ms2) {
  fAttackMs = ms;
  fAttackMs2 = ms2;
  ComputeAttack();
}

void DADSHR::SetDecay(float ms) {
  fDecayMs = ms;
  ComputeDecay();
}

void DADSHR::SetSustainLevel(float level) {
  fSustain = level;
  ComputeDecay();
}

void DADSHR::SetHold(float ms) {
  fHoldMs = ms;
  ComputeHold();
}

void DADSHR::SetRelease(float ms, float ms2) {
  fReleaseMs = ms;
  fReleaseMs2 = ms2;
  ComputeRelease();
}

void DADSHR::ComputeDelay() { fDelaySamples = Samples(fDelayMs); }

void DADSHR::ComputeAttack() {
  fAttackSamples = std::max(1.0f, Samples(fAttackMs));
  fAttackSpan = std::max(1.0f, Samples(fAttackMs2)) - fAttackSamples;
}

void DADSHR::ComputeDecay() {
  fDecaySamples = std::max(1.0f, Samples(fDecayMs));
  fDecayStep = (fSustain - 1.0f) / fDecaySamples;
}

void DADSHR::ComputeHold() {
  fHoldSamples = fHoldMs < 0.0f ? TruncSamples(Samples(-fHoldMs)) : kHoldUntilReleased;
  fReleaseWaitSamples = fHoldMs > 0.0f ? TruncSamples(Samples(fHoldMs)) : 0;
}

// The level falls by 2^-16 over the release time (16·ln 2 = 11.090355); no time, or a
// negative one, drops it to 0 at once rather than letting it grow.
float DADSHR::ReleaseMultiplier(float ms) const {
  if (!(ms > 0.0f)) return 0.0f;
  return std::exp(-11.090355f / Samples(ms));
}

void DADSHR::ComputeRelease() {
  fReleaseMultiplier = ReleaseMultiplier(fReleaseMs);
  fReleaseMultiplierSpan = ReleaseMultiplier(fReleaseMs2) - fReleaseMultiplier;
}

void DADSHR::Advance(State& state, int32_t n) const { Run<false>(state, nullptr, n); }

void DADSHR::Render(State& state, float* out, int32_t n) const { Run<true>(state, out, n); }

template <bool kWrite>
void DADSHR::Run(State& s, float* out, int32_t n) const {
  if (n <= 0) return;
  if (s.IsDone()) {
    if constexpr (kWrite) std::fill(out, out + n, 0.0f);
    return;
  }
  float level = s.fLevel;
  int32_t pos = 0;
  const auto fill = [&](int32_t m, float v) {
    if constexpr (kWrite) std::fill(out + pos, out + pos + m, v);
    pos += m;
  };
  while (pos < n) {
    const int32_t remaining = n - pos;
    switch (s.fStage) {
      case kDelay: {
        if (s.fDelayCountdown == State::kLoadDelay) s.fDelayCountdown = TruncSamples(fDelaySamples);
        const int32_t m = std::clamp(s.fDelayCountdown, 0, remaining);
        fill(m, 0.0f);  // silent even when an earlier gate left a level
        s.fDelayCountdown -= m;
        if (s.fDelayCountdown < 1) s.fStage = kAttack;
        break;
      }
      case kAttack: {
        const float length = fAttackSamples + s.fAttackFactor * fAttackSpan;
        const double step = 1.0 / static_cast<double>(length);
        const int32_t m = RunLength(std::ceil((1.0f - level) * length), remaining);
        double run = s.RunLevel(level);
        // The count above is a float estimate: the stage ends on the sample that reaches 1.
        int32_t j = 0;
        while (j < m) {
          run += step;
          if constexpr (kWrite) out[pos + j] = static_cast<float>(run);
          ++j;
          if (static_cast<float>(run) >= 1.0f) break;
        }
        level = static_cast<float>(run);
        pos += j;
        if (level >= 1.0f) {
          level = 1.0f;
          run = 1.0;
          s.fStage = kDecay;
        }
        s.fRunLevel = run;
        break;
      }
      case kDecay: {
        const int32_t m = RunLength(std::ceil((level - fSustain) * fDecaySamples), remaining);
        double run = s.RunLevel(level);
        const double step = (static_cast<double>(fSustain) - 1.0) / fDecaySamples;
        int32_t j = 0;
        while (j < m) {
          run += step;
          if constexpr (kWrite) out[pos + j] = static_cast<float>(run);
          ++j;
          if (static_cast<float>(run) <= fSustain) break;
        }
        level = static_cast<float>(run);
        s.fRunLevel = run;
        pos += j;
        if (level <= fSustain) {
          level = fSustain;
          if (fHoldSamples >= 1) {
            s.fHoldCountdown = fHoldSamples;
            s.fStage = kHold;
          } else {
            s.fStage = kRelease;
          }
        }
        break;
      }
      case kHold: {
        if (fHoldSamples == kHoldUntilReleased) {
          fill(remaining, level);
          break;
        }
        // A hold made shorter while it runs ends at most the new length from now.
        const int32_t h = std::max(0, std::min(s.fHoldCountdown, fHoldSamples));
        if (h > remaining) {
          fill(remaining, level);
          s.fHoldCountdown = h - remaining;
          break;
        }
        fill(h, level);
        s.fHoldCountdown = 0;
        s.fStage = kRelease;
        if (level <= 0.0f) fill(n - pos, 0.0f);
        break;
      }
      case kRelease: {
        if (s.fReleaseWait == State::kLoadReleaseWait) s.fReleaseWait = fReleaseWaitSamples;
        if (s.fReleaseWait > 0) {
          const int32_t m = std::min(s.fReleaseWait, remaining);
          fill(m, level);
          s.fReleaseWait -= m;
          break;
        }
        const float k = fReleaseMultiplier + s.fReleaseFactor * fReleaseMultiplierSpan;
        if constexpr (kWrite) {
          for (int32_t i = pos; i < n; ++i) {
            level *= k;
            out[i] = level;
          }
        } else {
          level *= std::pow(k, static_cast<float>(remaining));
        }
        pos = n;
        break;
      }
      default:  // Idle: nothing runs
        fill(remaining, 0.0f);
        break;
    }
  }
  s.fLevel = level;
}

}  // namespace Envelope
}  // namespace VEXA_QXR_Lumora
