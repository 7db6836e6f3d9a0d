#include "qz7/engine/oscillators/TempoClocks.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "qz7/engine/filters/NoteValueTable.h"

namespace VEXA_QXR_Lumora {

const int32_t NoteMenuToNoteValue[24] = {1,  2,  3,  5,  6,  7,  9,  10, 11, 13, 14, 15,
                                         17, 18, 19, 21, 22, 23, 25, 26, 27, 30, 31, 32};

int32_t NoteMenuIndexToNoteValue(int32_t menu) {
  return NoteMenuToNoteValue[std::clamp(menu, 0, 23)];
}

SwingFactors SwingFromPercent(float percent) {
  const float r = percent * 0.01f * 0.33333334f;
  SwingFactors s;
  if (percent >= 0.0f) {
    s.first = 1.0f + r;
    s.second = 2.0f - s.first;
  } else {
    s.second = 1.0f - r;
    s.first = 2.0f - s.second;
  }
  return s;
}

namespace {

// Updates per period, held inside int32 whatever the rates.
int32_t TruncatedPeriod(double updates) {
  if (!(updates > 0.0)) return 0;
  return updates >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int32_t>(updates);
}

}  // namespace

void TempoClock::SetUpdateRate(float rate) {
  fUpdateRate = rate;
  fFreePeriod = TruncatedPeriod(static_cast<double>(rate / fFreeRate));
  if (fSynced == 0) fPeriod = fFreePeriod;
}

void TempoClock::SetRate(float hz) {
  fFreeRate = std::clamp(hz, 0.01f, 10.0f);
  fFreePeriod = TruncatedPeriod(static_cast<double>(fUpdateRate / fFreeRate));
  if (fSynced == 0) fPeriod = fFreePeriod;
}

void TempoClock::SetNoteValue(int32_t index, const TempoInfo& tempo) {
  // Index 0 is a zero-length note value: the setting's range starts at 1.
  index = std::clamp(index, 1, kNoteValueCount - 1);
  if (index == fNoteValue) return;
  fNoteValue = index;
  Update(tempo);
}

void TempoClock::SetSynced(bool on) {
  fSynced = on ? 1 : 0;
  fPeriod = on ? fSyncedPeriod : fFreePeriod;
}

int32_t TempoClock::Update(const TempoInfo& tempo) {
  fStepped = 0;
  fSyncedPeriod =
      TruncatedPeriod(static_cast<double>(fUpdateRate) * NoteValueSeconds(fNoteValue, tempo));
  if (fSynced != 0) {
    fPeriod = fSyncedPeriod;
    const double length = NoteValueBeats(fNoteValue, tempo);
    if (tempo.playing != 0 && length > 0.0) {
      double q = tempo.tickPosition * tempo.beatsPerTick;
      if (!std::isfinite(q)) q = 0.0;  // a transport without ticks per beat: the start
      const double a = std::fabs(q) / length;
      double f = a - std::floor(a);
      if (q < 0.0) f = 1.0 - f;
      const int32_t counter = static_cast<int32_t>(std::floor(fPeriod * f + 0.5));
      if (counter < fCounter) fStepped = 1;
      fCounter = counter;
      return fCounter;
    }
  }
  if (++fCounter >= fPeriod) {
    fCounter = 0;
    fStepped = 1;
  }
  return fCounter;
}

void TriggerSequencer::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fGateStart = kNoGate;
  fGateLength = 0;
  fStep = 0;
}

void TriggerSequencer::SetSpeed(int32_t menuIndex, const TempoInfo&) {
  fNoteValue = NoteMenuIndexToNoteValue(menuIndex);
}

void TriggerSequencer::SetSwing(float percent) {
  const SwingFactors s = SwingFromPercent(percent);
  fLongFactor = s.first;
  fShortFactor = s.second;
}

void TriggerSequencer::SetPattern(uint32_t bits) {
  for (size_t i = 0; i < fPattern.size(); ++i) fPattern[i] = static_cast<uint8_t>((bits >> i) & 1u);
}

TriggerSequencer::Result TriggerSequencer::Evaluate(const TempoInfo& tempo) {
  float samples = static_cast<float>(NoteValueSeconds(fNoteValue, tempo)) * fSampleRate;
  if (samples != std::floor(samples)) samples = std::floor(samples + 0.5f);
  fStepSamples = samples;
  const double pos = tempo.samplePosition;
  const double q = tempo.SongPositionBeats(pos);
  const StepPairPosition at =
      LocateStepPair(q, NoteValueBeats(fNoteValue, tempo), fLongFactor, fLength);
  fInLongPart = at.inFirst;
  Result r;
  r.started = at.step != fStep && fPattern[static_cast<size_t>(at.step)] != 0;
  fStep = at.step;
  if (fGateStart != kNoGate &&
      (pos > static_cast<double>(fGateStart) + static_cast<double>(fGateLength) ||
       pos < static_cast<double>(fGateStart) || r.started)) {
    r.ended = true;
    fGateStart = kNoGate;
  }
  if (r.started) {
    // A broken host's position, or a step of a tempo that is none, may lie beyond any whole
    // number of samples: it stands at 2^62, where a gate still ends.
    constexpr double kFarthest = 4611686018427387904.0;  // 2^62
    auto whole = [&](double x) {
      return x == x ? static_cast<int64_t>(std::clamp(x, -kFarthest, kFarthest)) : int64_t{0};
    };
    fGateStart = whole(pos);
    fGateLength = whole((fInLongPart ? fLongFactor : fShortFactor) * fStepSamples * fDuration);
  }
  return r;
}

}  // namespace VEXA_QXR_Lumora
