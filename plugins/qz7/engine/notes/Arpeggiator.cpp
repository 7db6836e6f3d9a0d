#include "qz7/engine/notes/Arpeggiator.h"

#include <algorithm>
#include <cmath>

namespace VEXA_QXR_Lumora {

namespace {
bool ValidKey(int32_t key) { return key >= 0 && key < 128; }

void EraseFirst(std::vector<int32_t>& v, int32_t key) {
  const auto it = std::find(v.begin(), v.end(), key);
  if (it != v.end()) v.erase(it);
}
}  // namespace

Arpeggiator::Arpeggiator() {
  // Room for every key, so that playing never allocates on the audio thread.
  fKeys.reserve(128);
  fPlayedOrder.reserve(128);
  fSequence.reserve(128);
}

bool Arpeggiator::CheckInvariants() const {
  if (fKeys.size() != fPlayedOrder.size()) return false;
  if (fRebuildPending == 0 && fSequence.size() < fKeys.size()) return false;
  for (int32_t k : fPlayedOrder)
    if (!std::binary_search(fKeys.begin(), fKeys.end(), k)) return false;
  if (fCurrentKey > 127 || fPosition < 0) return false;
  int32_t counted = 0;
  for (int32_t c : fKeyCounts) {
    if (c < 0) return false;
    if (c > 0) ++counted;
  }
  return fHold != 0 || counted == static_cast<int32_t>(fKeys.size());
}

// The last request wins: asking for the present state again withdraws a toggle still pending.
void Arpeggiator::RequestEnable(bool on) { fEnableTogglePending = on != (fEnabled != 0) ? 1 : 0; }

void Arpeggiator::SetPatternLength(int32_t n) { fPatternLength = std::clamp(n, 1, 16); }

void Arpeggiator::SetSpeed(int32_t menuIndex, const TempoInfo& tempo) {
  fNoteValue = StepGrid::NoteValueForSpeed(menuIndex);
  Resync(tempo);
}

void Arpeggiator::SetSwing(float percent) {
  const StepGrid::Swing s = StepGrid::SwingForPercent(percent);
  fSwingFraction = s.fraction;
  fLongFactor = s.longFactor;
  fShortFactor = s.shortFactor;
}

void Arpeggiator::SetDuration(float percent) {
  fGateFraction = percent * 0.01f;
  fGateSamples = std::max(1.0f, static_cast<float>(fStepSamples) * fGateFraction);
}

void Arpeggiator::SetRange(int32_t range) {
  // Past 11 octaves every transposed key lies above 126: more adds nothing.
  const int32_t octaves = std::clamp(range, -1, 10) + 1;
  if (octaves == fOctaves) return;
  fOctaves = octaves;
  fRebuildPending = 1;
}

void Arpeggiator::SetDirection(int32_t direction) {
  if (direction == fDirection) return;
  if (direction == kAsPlayed || fDirection == kAsPlayed) fRebuildPending = 1;
  fDirection = direction;
  if (direction == kUp) fRising = 1;
  if (direction == kDown) fRising = 0;
}

void Arpeggiator::RequestHold(bool on) { fHoldTogglePending = on != (fHold != 0) ? 1 : 0; }

void Arpeggiator::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fPatternStep = 0;
  fSamplesIntoStep = 0;
}

float Arpeggiator::KeyVelocity(int32_t key) const {
  return ValidKey(key) ? fKeyVelocities[key] : 0.0f;
}

void Arpeggiator::DropKeys() {
  std::fill(std::begin(fKeyCounts), std::end(fKeyCounts), 0);
  fKeys.clear();
  fPlayedOrder.clear();
  fPosition = 0;
  fRebuildPending = 1;
}

void Arpeggiator::ApplyHoldToggle() {
  if (fHoldTogglePending == 0) return;
  fHoldTogglePending = 0;
  fLatchedCount = 0;
  fHold = fHold != 0 ? 0 : 1;
  if (fHold == 0) DropKeys();
}

void Arpeggiator::NoteOn(int32_t key, float velocity) {
  ApplyHoldToggle();
  if (!ValidKey(key)) return;
  if (fHold != 0) {
    // The first key of a new chord drops the latched one.
    if (fLatchedCount < 1) {
      DropKeys();
      fLatchedCount = 0;
    }
    ++fLatchedCount;
  }
  fKeyVelocities[key] = velocity;
  ++fKeyCounts[key];
  const auto it = std::lower_bound(fKeys.begin(), fKeys.end(), key);
  if (it == fKeys.end() || *it != key) {
    fKeys.insert(it, key);
    fPlayedOrder.push_back(key);
    fRebuildPending = 1;
  }
}

void Arpeggiator::NoteOff(int32_t key) {
  ApplyHoldToggle();
  if (fHold != 0) --fLatchedCount;
  if (!ValidKey(key) || fKeyCounts[key] == 0) return;
  if (--fKeyCounts[key] == 0 && fHold == 0) {
    EraseFirst(fKeys, key);
    EraseFirst(fPlayedOrder, key);
    fRebuildPending = 1;
  }
}

bool Arpeggiator::PopHeld(int32_t& key, float& velocity) {
  if (!fKeys.empty()) fRebuildPending = 1;
  while (!fPlayedOrder.empty()) {
    const int32_t k = fPlayedOrder.back();
    fPlayedOrder.pop_back();
    EraseFirst(fKeys, k);
    if (fKeyCounts[k] > 0) {
      fKeyCounts[k] = 0;
      key = k;
      velocity = fKeyVelocities[k];
      return true;
    }
  }
  return false;
}

void Arpeggiator::Clear() {
  ApplyHoldToggle();
  DropKeys();
  fLatchedCount = 0;
}

int32_t Arpeggiator::StepLength() const { return StepLength(fLongPhase != 0); }

int32_t Arpeggiator::StepLength(bool longPhase) const {
  const float factor = longPhase ? fLongFactor : fShortFactor;
  const float len = static_cast<float>(fStepSamples) * factor;
  if (!(len >= 1.0f)) return 1;
  if (len >= 2147483647.0f) return 2147483647;
  return static_cast<int32_t>(len);
}

int32_t Arpeggiator::SamplesToNextStep() const {
  if (fKeys.empty()) return kNothingScheduled;
  return std::max(0, StepLength() - fSamplesIntoStep);
}

void Arpeggiator::Rebuild() {
  fSequence.clear();
  bool used[128] = {};
  const std::vector<int32_t>& source = fDirection == kAsPlayed ? fPlayedOrder : fKeys;
  for (int32_t i = 0; i < fOctaves; ++i) {
    for (int32_t key : source) {
      if (i == 0) {
        fSequence.push_back(key);
        used[key] = true;
        continue;
      }
      const int32_t n = key + 12 * i;
      if (n < 127 && !used[n]) {
        fSequence.push_back(n);
        used[n] = true;
        fKeyVelocities[n] = fKeyVelocities[key];
      }
    }
  }
  if (fOctaves > 1 && fDirection != kAsPlayed) std::sort(fSequence.begin(), fSequence.end());
  fRebuildPending = 0;
}

void Arpeggiator::NextStep() {
  if (fRebuildPending != 0 && fEnabled != 0) Rebuild();
  if (fKeys.empty()) {
    fPosition = 0;
    fCurrentKey = 60;
    return;
  }
  // A sequence not rebuilt yet (or empty with a range of 0 octaves) has nothing to step.
  const int32_t length = static_cast<int32_t>(fSequence.size());
  if (length == 0) {
    fPosition = 0;
    return;
  }
  if (fKeys.size() == 1) {
    fPosition = 0;
    fCurrentKey = fSequence[0];
    return;
  }
  if (fPosition >= length) fPosition = length - 1;
  switch (fDirection) {
    case kDown: fPosition = fPosition > 0 ? fPosition - 1 : length - 1; break;
    case kUpDown:
      if (fRising != 0) {
        if (++fPosition >= length) {
          fRising = 0;
          fPosition = std::max(0, length - 2);
        }
      } else if (--fPosition < 0) {
        fPosition = std::min(1, length - 1);
        fRising = 1;
      }
      break;
    default: fPosition = (fPosition + 1) % length; break;
  }
  fCurrentKey = fSequence[static_cast<size_t>(fPosition)];
}

bool Arpeggiator::Advance(int32_t n) {
  if (fEnableTogglePending != 0) {
    fEnableTogglePending = 0;
    fEnabled = fEnabled != 0 ? 0 : 1;
    if (fEnabled == 0 && fLatchedCount < static_cast<int32_t>(fKeys.size())) {
      fRebuildPending = 1;
      fPosition = 0;
      fLatchedCount = 0;
    }
  }
  ApplyHoldToggle();
  if (n < 0) n = 0;
  bool boundary = false;
  do {
    const int32_t len = StepLength();
    const int32_t take = std::max(0, std::min(n, len - fSamplesIntoStep));
    fSamplesIntoStep += take;
    n -= take;
    if (fSamplesIntoStep >= StepLength()) {
      fPatternStep = (fPatternStep + 1) % fPatternLength;
      fLongPhase = fLongPhase != 0 ? 0 : 1;
      if (PatternBit(fPatternStep)) NextStep();
      fSamplesIntoStep = 0;
      boundary = true;
    }
  } while (n > 0);
  if (fKeys.empty()) return false;
  return fEnabled == 0 || (boundary && PatternBit(fPatternStep));
}

void Arpeggiator::Resync(const TempoInfo& tempo) {
  if (fEnabled == 0 || !StepGrid::HasTempo(tempo)) return;
  const int32_t b = StepGrid::StepSamples(fNoteValue, tempo, fSampleRate);
  if (b != fStepSamples) {
    fStepSamples = b;
    fGateSamples = std::max(1.0f, static_cast<float>(b) * fGateFraction);
    fSamplesIntoStep = std::min(fSamplesIntoStep, std::max(0, b - 1));
  }
  StepGrid::Position p =
      StepGrid::Locate(tempo, fNoteValue, fStepSamples, fLongFactor, fPatternLength);
  // Step lengths are whole samples and the grid is not, so the arpeggiator may already have
  // entered a step that the song position places a sample or so short of: at or past the end
  // of the step just before. That is the start of the step it is in; going back to the step
  // before would run the step again.
  const int32_t len = StepLength(p.longPhase);
  if (p.samplesIntoStep >= len && (p.patternStep + 1) % fPatternLength == fPatternStep &&
      p.longPhase == (fLongPhase == 0)) {
    p.patternStep = fPatternStep;
    p.longPhase = !p.longPhase;
    p.samplesIntoStep -= len;
  }
  fLongPhase = p.longPhase ? 1 : 0;
  fSamplesIntoStep = p.samplesIntoStep;
  const bool changed = p.patternStep != fPatternStep;
  fPatternStep = p.patternStep;
  if (changed && PatternBit(fPatternStep)) NextStep();
}

}  // namespace VEXA_QXR_Lumora
