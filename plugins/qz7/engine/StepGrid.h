#pragma once
// The tempo-locked step grid shared by the arpeggiator and the pattern gate, so that both stay
// aligned at one speed: note values (the table of filters/NoteValueTable.h), the 24-entry speed
// menu, the swing law of step pairs, nominal step lengths and where the song position lies on
// the grid. Steps come in pairs: a long step of longFactor and a short one of shortFactor
// nominal steps, the two adding up to two.
#include <cmath>
#include <cstdint>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/filters/NoteValueTable.h"
#include "qz7/engine/oscillators/TempoClocks.h"

namespace VEXA_QXR_Lumora::StepGrid {

// Speed menu index 0..23 (a sixty-fourth note up to 4 bars) to a note-value index; others are
// taken as the menu's ends.
inline int32_t NoteValueForSpeed(int32_t menuIndex) { return NoteMenuIndexToNoteValue(menuIndex); }

struct Swing {
  float fraction = 0.0f;
  float longFactor = 1.0f;
  float shortFactor = 1.0f;
};
// Swing in percent, limited to -150..150: factors between 0.5 and 1.5, never a step of
// negative length.
inline Swing SwingForPercent(float percent) {
  percent = std::isnan(percent) ? 0.0f : std::fmin(150.0f, std::fmax(-150.0f, percent));
  Swing s;
  s.fraction = percent * 0.01f;
  s.longFactor = 1.0f + s.fraction / 3.0f;
  s.shortFactor = 1.0f - s.fraction / 3.0f;
  return s;
}

// Nearest integer, halves up.
inline int64_t Nearest(double x) { return static_cast<int64_t>(std::floor(x + 0.5)); }

// Whether the transport gives a tempo that steps can be placed by: a positive, finite beat.
// Without one the grid keeps what it had (a tempo of 0 would give steps of no length).
inline bool HasTempo(const TempoInfo& tempo) {
  return tempo.secondsPerBeat > 0.0 && std::isfinite(tempo.secondsPerBeat) &&
         tempo.beatsPerBar > 0.0 && std::isfinite(tempo.beatsPerBar);
}

// Nominal step length in samples of a note value: beats or bars at the tempo, nearest integer,
// limited to the int32 range (0 for a note value of no length).
inline int32_t StepSamples(int32_t noteValue, const TempoInfo& tempo, float sampleRate) {
  const double b = NoteValueSeconds(noteValue, tempo) * static_cast<double>(sampleRate);
  if (!(b > 0.0)) return 0;
  if (b >= 2147483647.0) return 2147483647;
  return static_cast<int32_t>(Nearest(b));
}

struct Position {
  int32_t patternStep = 0;      // 0 .. pattern length - 1
  bool longPhase = true;        // in the pair's first (long) step
  int32_t samplesIntoStep = 0;  // within that step, at stepSamples per nominal step
};

// Where the song position (ticks while playing, samples while stopped) lies on the grid of a
// note value, with steps of stepSamples nominal samples and a pattern of patternLength steps.
inline Position Locate(const TempoInfo& tempo, int32_t noteValue, int32_t stepSamples,
                       float longFactor, int32_t patternLength) {
  double q = tempo.SongPositionBeats(tempo.samplePosition);
  if (!std::isfinite(q)) q = 0.0;  // a transport without ticks per beat
  const StepPairPosition p =
      LocateStepPair(q, NoteValueBeats(noteValue, tempo), longFactor, patternLength);
  const double g = static_cast<double>(stepSamples);
  const double h = p.inFirst ? p.pairFraction : p.pairFraction - longFactor * 0.5;
  const int64_t v = Nearest(h * 2.0 * g);
  Position r;
  r.patternStep = p.step;
  r.longPhase = p.inFirst;
  r.samplesIntoStep = static_cast<int32_t>(v < 0 ? 0 : (v > 2147483647 ? 2147483647 : v));
  return r;
}

}  // namespace VEXA_QXR_Lumora::StepGrid
