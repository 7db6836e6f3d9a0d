#include "qz7/engine/filters/NoteValueTable.h"

namespace VEXA_QXR_Lumora {

const float NoteValueTable[kNoteValueCount] = {
    0.0f,     0.0625f,  1.0f / 12, 0.09375f, 0.109375f, 0.125f,   1.0f / 6, 0.1875f, 0.21875f,
    0.25f,    1.0f / 3, 0.375f,    0.4375f,  0.5f,      2.0f / 3, 0.75f,    0.875f,  1.0f,
    4.0f / 3, 1.5f,     1.75f,     2.0f,     8.0f / 3,  3.0f,     3.5f,     4.0f,    16.0f / 3,
    6.0f,     7.0f,     8.0f,      1.0f,     2.0f,      4.0f,     8.0f,     16.0f};

double NoteValueSeconds(int32_t i, const TempoInfo& tempo) {
  if (i < 0) i = 0;
  if (i >= kNoteValueCount) i = kNoteValueCount - 1;
  const double unit = i < kFirstBarNoteValue ? tempo.secondsPerBeat : tempo.secondsPerBar;
  return static_cast<double>(NoteValueTable[i]) * unit;
}

}  // namespace VEXA_QXR_Lumora
