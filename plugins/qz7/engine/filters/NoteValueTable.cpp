#include "qz7/engine/filters/NoteValueTable.h"

#include <cmath>

namespace VEXA_QXR_Lumora {

const float NoteValueTable[kNoteValueCount] = {
    0.0f,     0.0625f,  1.0f / 12, 0.09375f, 0.109375f, 0.125f,   1.0f / 6, 0.1875f, 0.21875f,
    0.25f,    1.0f / 3, 0.375f,    0.4375f,  0.5f,      2.0f / 3, 0.75f,    0.875f,  1.0f,
    4.0f / 3, 1.5f,     1.75f,     2.0f,     8.0f / 3,  3.0f,     3.5f,     4.0f,    16.0f / 3,
    6.0f,     7.0f,     8.0f,      1.0f,     2.0f,      4.0f,     8.0f,     16.0f};

namespace {
int32_t ClampIndex(int32_t i) {
  return i < 0 ? 0 : (i >= kNoteValueCount ? kNoteValueCount - 1 : i);
}
}  // namespace

double NoteValueSeconds(int32_t i, const TempoInfo& tempo) {
  i = ClampIndex(i);
  const double unit = i < kFirstBarNoteValue ? tempo.secondsPerBeat : tempo.secondsPerBar;
  return static_cast<double>(NoteValueTable[i]) * unit;
}

double NoteValueBeats(int32_t i, const TempoInfo& tempo) {
  i = ClampIndex(i);
  const double v = static_cast<double>(NoteValueTable[i]);
  return i < kFirstBarNoteValue ? v : v * tempo.beatsPerBar;
}

StepPairPosition LocateStepPair(double q, double unit, float firstFactor, int32_t length) {
  if (length < 1) length = 1;
  // A host without tempo gives no song position (0 ticks per beat): the first step.
  if (!std::isfinite(q)) q = 0.0;
  // A zero-length note value has no steps; it stays on the first.
  const double l = unit > 0.0 ? q * 0.5 / unit : 0.0;
  const double a = std::fabs(l);
  double f = a - std::floor(a);
  if (l < 0.0) f = 1.0 - f;
  const bool inFirst = static_cast<double>(firstFactor) * 0.5 > f;
  // Pairs counted modulo the length first, so positions far from the start cannot overflow.
  const double pairs = std::fmod(std::floor(a), static_cast<double>(length));
  const int64_t base = 2 * static_cast<int64_t>(pairs);
  if (l >= 0.0) return {static_cast<int32_t>((base + (inFirst ? 0 : 1)) % length), inFirst, f};
  return {length - static_cast<int32_t>((base + (inFirst ? 1 : 0)) % length) - 1, inFirst, f};
}

}  // namespace VEXA_QXR_Lumora
