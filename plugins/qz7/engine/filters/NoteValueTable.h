#pragma once
// The tempo-synced note values: entries 0..29 in quarter notes, 30..34 in bars.
#include <cstdint>

#include "qz7/engine/TempoInfo.h"

namespace VEXA_QXR_Lumora {

constexpr int32_t kNoteValueCount = 35;
constexpr int32_t kFirstBarNoteValue = 30;
extern const float NoteValueTable[kNoteValueCount];

// Seconds of note value i at the tempo; indices outside the table are taken as its ends.
double NoteValueSeconds(int32_t i, const TempoInfo& tempo);
// Length of note value i in quarter notes, ends as above.
double NoteValueBeats(int32_t i, const TempoInfo& tempo);

// Where a position of q quarter notes lies among pairs of steps of `unit` quarter notes each,
// the first step of a pair taking firstFactor / 2 of it: the step (0 .. length - 1, counted
// down from length - 1 before the song's start), whether it is a pair's first, and how far
// into its pair the position lies (0..1, counted backwards before the song's start).
struct StepPairPosition {
  int32_t step;
  bool inFirst;
  double pairFraction;
};
StepPairPosition LocateStepPair(double q, double unit, float firstFactor, int32_t length);

}  // namespace VEXA_QXR_Lumora
