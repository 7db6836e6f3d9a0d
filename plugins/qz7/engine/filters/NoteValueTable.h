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

}  // namespace VEXA_QXR_Lumora
