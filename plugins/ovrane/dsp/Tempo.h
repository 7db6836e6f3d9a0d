#pragma once
// What the voice reads of the host's tempo and transport, from the framework's time record,
// and the note values that LFO rates and pattern speeds are given in.
#include <cstdint>

#include "core/kernel/TimeInfo.h"

namespace ovrane {

struct Tempo {
  double position;       // Q, song position in beats
  double beatLength;     // T, samples per beat
  double invBeatLength;  // 1 / T
  double barLength;      // B, beats per bar
  double scale;          // S, beats per quarter note
  bool playing;          // P

  static Tempo From(const VexaPluginFramework::TimeInfo& info);
  // A beat length or scale of zero, less, or not a number: nothing may be synced to it.
  bool IsUsable() const;
};

// Length in quarter notes of note value `index` (the metric divisions), with the bar length
// in quarter notes for the bar values.
double NoteValue(int32_t index, double barLength);

// Rounded half away from zero, limited to the int32 range (NaN gives 0).
int32_t RoundHalfAway(double x);

}  // namespace ovrane
