#include "qz7/engine/voice/PatternGate.h"

#include <algorithm>
#include <cmath>

#include "qz7/engine/voice/SampleLoops.h"

namespace VEXA_QXR_Lumora {

namespace {

// Nearest whole samples, halves up, within 0 .. int32 max.
int32_t Samples(float x) {
  const int64_t v = StepGrid::Nearest(static_cast<double>(x));
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 2147483647));
}

// Fractions outside 0..1 (or NaN) would give stages of negative length.
float Fraction(float f) { return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); }

}  // namespace

void PatternGate::SetAttack(float fraction) {
  fraction = Fraction(fraction);
  if (fraction == fAttack) return;
  fAttack = fraction;
  ComputeLengths();
}

void PatternGate::SetSustain(float fraction) {
  fraction = Fraction(fraction);
  if (fraction == fSustain) return;
  fSustain = fraction;
  ComputeLengths();
}

void PatternGate::SetDecay(float fraction) {
  fraction = Fraction(fraction);
  if (fraction == fDecay) return;
  fDecay = fraction;
  ComputeLengths();
}

void PatternGate::SetSwing(float percent) {
  fSwing = StepGrid::SwingForPercent(percent);
  ComputeLengths();
}

void PatternGate::SetSpeed(int32_t menuIndex, const TempoInfo& tempo) {
  fNoteValue = StepGrid::NoteValueForSpeed(menuIndex);
  Resync(tempo);
}

void PatternGate::SetPatternLength(int32_t n) { fPatternLength = std::clamp(n, 1, 32); }

void PatternGate::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  ComputeLengths();
  fPatternStep = 0;
  fSamplesIntoStage = 0;
}

void PatternGate::ComputeLengths() {
  const auto g = static_cast<float>(fStepSamples);
  const float sustain = std::min(fSustain, 1.0f - fAttack);
  const float decay = std::min(fDecay, 1.0f - fAttack - sustain);
  const auto lengths = [&](float factor) {
    Lengths l;
    l.step = Samples(factor * g);
    l.attack = Samples(factor * fAttack * g);
    l.sustain = Samples(sustain * g * factor);
    l.decay = Samples(factor * decay * g);
    l.rest = static_cast<int32_t>(
        std::max<int64_t>(int64_t{l.step} - l.decay - l.sustain - l.attack, -2147483647));
    return l;
  };
  fLong = lengths(fSwing.longFactor);
  fShort = lengths(fSwing.shortFactor);
}

int32_t PatternGate::StageLength(int32_t stage) const {
  const Lengths& l = fLongPhase ? fLong : fShort;
  switch (stage) {
    case kAttack: return l.attack;
    case kSustain: return l.sustain;
    case kDecay: return l.decay;
    case kRest: return l.rest;
    default: return l.step;
  }
}

bool PatternGate::StepPlays(int32_t step) const {
  return step >= 0 && step < 32 && ((fPattern >> step) & 1u) != 0;
}

void PatternGate::NextStep() {
  fPatternStep = (fPatternStep + 1) % std::max(1, fPatternLength);
  fLongPhase = !fLongPhase;
  fStage = StepPlays(fPatternStep) ? kAttack : kOffStep;
}

void PatternGate::Resync(const TempoInfo& tempo) {
  if (!fEnabled || !StepGrid::HasTempo(tempo)) return;
  const int32_t b = StepGrid::StepSamples(fNoteValue, tempo, fSampleRate);
  if (b != fStepSamples) {
    // The first steps start from the floor, as every later step does after its rest.
    if (fStepSamples == 0) fLevel = fFloor;
    fStepSamples = b;
    ComputeLengths();
  }
  const StepGrid::Position p =
      StepGrid::Locate(tempo, fNoteValue, fStepSamples, fSwing.longFactor, fPatternLength);
  fPatternStep = p.patternStep;
  fLongPhase = p.longPhase;
  int32_t v = p.samplesIntoStep;
  if (!StepPlays(fPatternStep)) {
    fStage = kOffStep;
  } else {
    fStage = kRest;
    for (int32_t stage = kAttack; stage < kRest; ++stage) {
      const int32_t len = StageLength(stage);
      if (v < len) {
        fStage = stage;
        break;
      }
      v -= len;
    }
  }
  fSamplesIntoStage = v;
}

// One walk for the three forms: 0 channels only moves the state.
template <int32_t kChannels>
void PatternGate::Walk(int32_t n, float* a, float* b) {
  float* ch[2] = {a, b};
  const auto scale = [&](int32_t start, int32_t count, float level, float inc) {
    if constexpr (kChannels > 0) {
      for (int32_t c = 0; c < kChannels; ++c) {
        float* x = ch[c];
        ForEach4(start, count,
                 [&](int32_t i) { x[i] *= level + static_cast<float>(i - start) * inc; });
      }
    }
  };
  const auto atFloor = [&](int32_t start, int32_t count) {
    if constexpr (kChannels > 0) {
      if (fFloor == 0.0f) {
        for (int32_t c = 0; c < kChannels; ++c)
          std::fill(ch[c] + start, ch[c] + start + count, 0.0f);
      } else if (fFloor != 1.0f) {
        scale(start, count, fFloor, 0.0f);
      }
    }
  };
  int32_t pos = 0;
  while (pos < n) {
    const int32_t remaining = std::max(0, StageLength(fStage) - fSamplesIntoStage);
    const int32_t m = std::min(remaining, n - pos);
    const bool ends = m == remaining;
    const int32_t stage = fStage;
    switch (stage) {
      case kAttack:
      case kDecay: {
        const float goal = stage == kAttack ? 1.0f : fFloor;
        const float inc = remaining > 0 ? (goal - fLevel) / static_cast<float>(remaining) : 0.0f;
        scale(pos, m, fLevel, inc);
        fLevel = ends ? goal : fLevel + static_cast<float>(m) * inc;
        if (ends) fStage = stage + 1;
        break;
      }
      case kSustain:
        if (ends) fStage = kDecay;
        break;
      default:  // rest and off step
        atFloor(pos, m);
        if (stage == kRest) fLevel = fFloor;
        if (ends) NextStep();
        break;
    }
    fSamplesIntoStage = fStage != stage || ends ? 0 : fSamplesIntoStage + m;
    pos += m;
  }
}

void PatternGate::RenderStereo(int32_t n, int32_t offset, float* const* buffers,
                               const uint8_t* silent) {
  if (!fEnabled || fStepSamples <= 0 || n <= 0) return;
  if (silent[0] != 0 && silent[1] != 0) {
    Walk<0>(n, nullptr, nullptr);
    return;
  }
  Walk<2>(n, buffers[0] + offset, buffers[1] + offset);
}

void PatternGate::RenderMono(int32_t n, int32_t offset, float* buffer, uint8_t silent) {
  if (!fEnabled || fStepSamples <= 0 || n <= 0) return;
  if (silent != 0) {
    Walk<0>(n, nullptr, nullptr);
    return;
  }
  Walk<1>(n, buffer + offset, nullptr);
}

void PatternGate::Advance(int32_t n) {
  if (fStepSamples <= 0 || n <= 0) return;
  Walk<0>(n, nullptr, nullptr);
}

}  // namespace VEXA_QXR_Lumora
