#pragma once
// Slope-limited control ramps. A control given for a block as {target, change per frame}
// becomes at most two straight pieces whose slope never exceeds the entry's largest change:
// a glide towards the target, then the target itself.
#include <cstdint>

#include "RampPair.h"

namespace ovrane {

struct RampEntry {
  float target = 0.0f;
  float targetChange = 0.0f;
  int32_t blockFrames = 0;
  float current = 0.0f;
  float currentChange = 0.0f;
  int32_t framesLeft = 0;
  int32_t pieceLength = 0;
  float secondValue = 0.0f;
  float secondChange = 0.0f;
  int32_t secondFrames = 0;
  float maxChange = 0.0f;    // 0: no limit
  int32_t longestPiece = 0;  // of a gliding piece
  uint8_t jumped = 0;        // moved without a glide since the last Step
};

// Current value = value; target, changes, counts and the second piece cleared; the limits kept.
void InitSmoothedValue(RampEntry& entry, float value);

namespace ParamRamps {

void SetTargets(RampEntry* entries, const RampPair* targets, int32_t frames, int32_t count);
// Starts each entry's second piece when its first has run out and gives each current
// {value, change}. `changed` is set when an entry's pair moved without a glide: a new piece
// or a jump. Returns the next piece's length: the fewest frames left, a gliding entry
// counting at most its longest piece.
int32_t Step(RampEntry* entries, RampPair* out, int32_t count, bool& changed);
void Advance(RampEntry* entries, int32_t frames, int32_t count);

}  // namespace ParamRamps
}  // namespace ovrane
