#include "ParamRamps.h"

#include <algorithm>
#include <cmath>

namespace ovrane {

void InitSmoothedValue(RampEntry& entry, float value) {
  const float maxChange = entry.maxChange;
  const int32_t longest = entry.longestPiece;
  entry = RampEntry{};
  entry.current = value;
  entry.maxChange = maxChange;
  entry.longestPiece = longest;
}

namespace ParamRamps {

void SetTargets(RampEntry* entries, const RampPair* targets, int32_t frames, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    RampEntry& e = entries[k];
    // A target or change that is not a number (a corrupt preset, a broken automation lane) is
    // not followed: the entry holds where it is, and a good target later moves it on.
    const bool valid = targets[k].value == targets[k].value;
    const float target = valid ? targets[k].value : e.current;
    const float change = valid && targets[k].change == targets[k].change ? targets[k].change : 0.0f;
    const float diff = target - e.current;
    const float limit = e.maxChange;
    e.target = target;
    e.targetChange = change;
    e.blockFrames = frames;
    if (!(limit > 0.0f) || !(std::fabs(diff) >= limit)) {
      // Within one step of the target: jump there and follow its change, limited. A current
      // value that is not a number jumps too.
      if (target != e.current) e.jumped = 1;
      e.current = target;
      e.currentChange =
          limit > 0.0f && std::fabs(change) > limit ? std::copysign(limit, change) : change;
      e.framesLeft = e.pieceLength = frames;
      e.secondValue = target + static_cast<float>(frames) * change;
      e.secondChange = e.currentChange;
      e.secondFrames = 0;
      continue;
    }
    const float step = std::copysign(limit, diff);
    e.currentChange = step;
    if (change == 0.0f) {
      // The remainder of less than one step is a jump at the second piece.
      const int32_t f =
          static_cast<int32_t>(std::min(std::floor(diff / step), static_cast<float>(frames)));
      e.framesLeft = e.pieceLength = f;
      e.secondValue = target;
      e.secondChange = 0.0f;
      e.secondFrames = frames - f;
    } else {
      const float t = diff / (step - change);  // frames until the glide meets the target
      if (t < 0.0f || t > static_cast<float>(frames) || !(t == t)) {
        e.framesLeft = e.pieceLength = frames;
        e.secondValue = e.current + static_cast<float>(frames) * step;
        e.secondChange = step;
        e.secondFrames = 0;
      } else {
        const int32_t f = std::max(static_cast<int32_t>(std::floor(t)), 1);
        e.framesLeft = e.pieceLength = f;
        e.secondValue = target + static_cast<float>(f) * change;
        e.secondChange = change;
        e.secondFrames = frames - f;
      }
    }
  }
}

int32_t Step(RampEntry* entries, RampPair* out, int32_t count, bool& changed) {
  int32_t piece = INT32_MAX;
  for (int32_t k = 0; k < count; ++k) {
    RampEntry& e = entries[k];
    if (e.framesLeft <= 0) {
      const float value = e.current, change = e.currentChange;
      e.current = e.secondValue;
      e.currentChange = e.secondChange;
      e.framesLeft = e.pieceLength = e.secondFrames;
      e.secondFrames = 0;
      if (e.current != value || e.currentChange != change) changed = true;
    }
    if (e.jumped) {
      changed = true;
      e.jumped = 0;
    }
    out[k] = {e.current, e.currentChange};
    int32_t left = e.framesLeft;
    if (e.currentChange != 0.0f && e.longestPiece > 0) left = std::min(left, e.longestPiece);
    piece = std::min(piece, left);
  }
  return piece;
}

void Advance(RampEntry* entries, int32_t frames, int32_t count) {
  const float f = static_cast<float>(frames);
  for (int32_t k = 0; k < count; ++k) {
    RampEntry& e = entries[k];
    e.framesLeft -= frames;
    e.target += f * e.targetChange;
    e.current += f * e.currentChange;
  }
}

}  // namespace ParamRamps
}  // namespace ovrane
