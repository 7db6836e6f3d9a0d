#pragma once
// A control value as the voice receives it: the value at the first frame and its change per
// frame. A stretch that starts at frame m reads value + m × change.
#include <cstdint>

namespace ovrane {

struct RampPair {
  float value;
  float change;

  float At(int32_t frame) const { return value + static_cast<float>(frame) * change; }
  bool IsZero() const { return value == 0.0f && change == 0.0f; }
};

// A parameter value truncated to an integer the way the voice reads selectors and indexes;
// NaN and values beyond int32 (which a cast could not hold) read as 0 and the nearest bound.
inline int32_t TruncateToInt(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483520.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace ovrane
