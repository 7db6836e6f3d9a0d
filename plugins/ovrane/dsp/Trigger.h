#pragma once
// The gate: opens when the level rises above the trigger threshold and closes when it falls
// below half of it (6 dB of hysteresis); every change cuts the slice into a new segment.
#include <cstdint>

#include "LogCurve.h"
#include "RampPair.h"

namespace ovrane {

struct GateState {
  uint8_t open = 0;
  uint8_t pending = 0;  // a change found at the end of the last segment, for the next one
};

struct TriggerResult {
  int32_t length;   // frames up to the next gate change (or to the slice end)
  uint8_t changed;  // the gate changed at the segment start
};

// From segment start m with framesLeft = count - m; the threshold is the trigger curve over
// parameter entry 0 as a straight line from frame m to the slice's end.
TriggerResult DetectTrigger(const float* level, const RampPair* params, int32_t framesLeft,
                            int32_t segmentStart, GateState& gate, uint8_t& gateReadBack,
                            const LogCurve& triggerCurve);

}  // namespace ovrane
