#pragma once
// The arpeggiator: turns the held (or latched) keys into a stepped note sequence locked to the
// song tempo. It makes no sound itself: the engine plays its current key through the note list
// at every due step, as a note of fixed length.
#include <cstdint>
#include <vector>

#include "gui/pane/PaneSupport.h"
#include "qz7/engine/StepGrid.h"
#include "qz7/engine/TempoInfo.h"

namespace VEXA_QXR_Lumora {

class Arpeggiator : public virtual Invariable<Arpeggiator> {
 public:
  static constexpr int32_t kNothingScheduled = 2147483647;
  enum Direction : int32_t { kUp = 0, kDown = 1, kUpDown = 2, kAsPlayed = 3 };

  Arpeggiator();
  virtual ~Arpeggiator() = default;
  virtual bool CheckInvariants() const;

  // Settings. Enable and hold take effect at the next advance (hold also at the next key).
  void RequestEnable(bool on);
  void SetPattern(uint32_t bits) { fPattern = bits; }
  // At least 1 and at most 16 steps (the pattern step is taken modulo it).
  void SetPatternLength(int32_t n);
  void SetSpeed(int32_t menuIndex, const TempoInfo& tempo);
  void SetSwing(float percent);
  void SetDuration(float percent);
  void SetRange(int32_t range);
  void SetDirection(int32_t direction);
  void RequestHold(bool on);
  void SetSampleRate(float rate);

  // Playing.
  void NoteOn(int32_t key, float velocity);
  void NoteOff(int32_t key);
  // Hands the physically held keys back, last played first; latched keys no longer held are
  // dropped.
  bool PopHeld(int32_t& key, float& velocity);
  void Clear();
  int32_t SamplesToNextStep() const;
  // Whether a step is due now.
  bool Advance(int32_t n);
  // Puts the step grid where the song position lies; nothing while disabled or without a tempo.
  void Resync(const TempoInfo& tempo);

  bool IsEnabled() const { return fEnabled != 0; }
  bool IsHolding() const { return fHold != 0; }
  int32_t CurrentKey() const { return fCurrentKey; }
  float KeyVelocity(int32_t key) const;
  bool InLongPhase() const { return fLongPhase != 0; }
  float LongFactor() const { return fLongFactor; }
  float ShortFactor() const { return fShortFactor; }
  float GateSamples() const { return fGateSamples; }
  int32_t StepSamples() const { return fStepSamples; }
  int32_t PatternStep() const { return fPatternStep; }
  int32_t NoteValue() const { return fNoteValue; }
  uint32_t Pattern() const { return fPattern; }
  int32_t PatternLength() const { return fPatternLength; }
  float GateFraction() const { return fGateFraction; }
  float SwingFraction() const { return fSwingFraction; }
  bool IsRising() const { return fRising != 0; }
  int32_t Octaves() const { return fOctaves; }
  int32_t Direction() const { return fDirection; }
  const std::vector<int32_t>& Keys() const { return fKeys; }
  const std::vector<int32_t>& Sequence() const { return fSequence; }

 private:
  // The current step's length: the long or short part of a swing pair, never below 1 sample.
  int32_t StepLength() const;
  int32_t StepLength(bool longPhase) const;
  bool PatternBit(int32_t step) const { return step < 32 && ((fPattern >> step) & 1u) != 0; }
  void ApplyHoldToggle();
  void DropKeys();
  void Rebuild();
  void NextStep();

  float fSampleRate = 1.0f;
  int32_t fNoteValue = 9;
  uint32_t fPattern = 1;
  int32_t fPatternLength = 16;
  float fGateFraction = 1.0f;
  float fSwingFraction = 0.0f;
  float fLongFactor = 1.0f;
  float fShortFactor = 1.0f;
  int32_t fDirection = kUp;
  int32_t fOctaves = 0;
  int32_t fStepSamples = 2;
  float fGateSamples = 1.0f;
  uint8_t fEnabled = 0;
  uint8_t fEnableTogglePending = 0;
  uint8_t fLongPhase = 1;
  int32_t fKeyCounts[128] = {};
  float fKeyVelocities[128] = {};
  std::vector<int32_t> fKeys;         // distinct keys, ascending
  std::vector<int32_t> fPlayedOrder;  // the same keys as first played
  std::vector<int32_t> fSequence;
  int32_t fPosition = 0;
  uint8_t fRising = 1;
  int32_t fCurrentKey = 60;
  int32_t fPatternStep = 0;
  int32_t fSamplesIntoStep = 0;
  int32_t fLatchedCount = 0;
  uint8_t fRebuildPending = 1;
  uint8_t fHold = 0;
  uint8_t fHoldTogglePending = 0;
};

}  // namespace VEXA_QXR_Lumora
