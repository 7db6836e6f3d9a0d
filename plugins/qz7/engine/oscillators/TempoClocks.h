#pragma once
// The modulation section's clocks: the sample-and-hold shaper's step clock (a free rate or a
// note value that follows the song position) and the 16-step trigger sequencer with swing and
// gates.
#include <array>
#include <cstdint>
#include <limits>

#include "qz7/engine/TempoInfo.h"

namespace VEXA_QXR_Lumora {

// Note-menu index (a speed setting, 0..23) to note-value index; others are taken as the ends.
extern const int32_t NoteMenuToNoteValue[24];
int32_t NoteMenuIndexToNoteValue(int32_t menu);

// The pair factors of a swing in percent (-150..150); they add up to exactly 2.
struct SwingFactors {
  float first = 1.0f;
  float second = 1.0f;
};
SwingFactors SwingFromPercent(float percent);

class TempoClock {
 public:
  void SetUpdateRate(float rate);
  void SetRate(float hz);
  void SetNoteValue(int32_t index, const TempoInfo& tempo);
  void SetSynced(bool on);
  // One update: counts periods, or with a note value and the transport running takes the
  // position within the note value from the song position. Returns the counter.
  int32_t Update(const TempoInfo& tempo);

  bool Stepped() const { return fStepped != 0; }
  int32_t Period() const { return fPeriod; }
  int32_t Counter() const { return fCounter; }

 private:
  float fUpdateRate = 2.0f;
  float fFreeRate = 1.0f;
  int32_t fNoteValue = 0;
  int32_t fSyncedPeriod = 100;
  int32_t fFreePeriod = 100;
  int32_t fPeriod = 100;
  int32_t fCounter = 0;
  uint8_t fStepped = 1;
  uint8_t fSynced = 1;
};

class TriggerSequencer {
 public:
  // Sample positions are 64-bit, so a host past 2^31 samples keeps its gates.
  static constexpr int64_t kNoGate = std::numeric_limits<int64_t>::max();

  struct Result {
    bool started = false;
    bool ended = false;
  };

  void SetSampleRate(float rate);
  void SetSpeed(int32_t menuIndex, const TempoInfo& tempo);
  void SetSwing(float percent);
  void SetDuration(float fraction) { fDuration = fraction; }
  void SetPattern(uint32_t bits);
  void SetLength(int32_t n) { fLength = n < 1 ? 1 : (n > 16 ? 16 : n); }
  Result Evaluate(const TempoInfo& tempo);

  int32_t Step() const { return fStep; }
  float StepSamples() const { return fStepSamples; }
  int64_t GateStart() const { return fGateStart; }
  int64_t GateLength() const { return fGateLength; }
  bool InLongPart() const { return fInLongPart; }
  float LongFactor() const { return fLongFactor; }
  float ShortFactor() const { return fShortFactor; }
  int32_t NoteValue() const { return fNoteValue; }

 private:
  float fSampleRate = 1.0f;
  int32_t fNoteValue = 1;
  std::array<uint8_t, 16> fPattern{};
  int32_t fLength = 16;
  float fLongFactor = 1.0f;
  float fShortFactor = 1.0f;
  float fStepSamples = 1.0f;
  float fDuration = 0.5f;
  int32_t fStep = 0;
  int64_t fGateStart = kNoGate;
  int64_t fGateLength = 0;
  bool fInLongPart = false;
};

}  // namespace VEXA_QXR_Lumora
