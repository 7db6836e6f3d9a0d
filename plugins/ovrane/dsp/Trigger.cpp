#include "Trigger.h"

namespace ovrane {

TriggerResult DetectTrigger(const float* level, const RampPair* params, int32_t framesLeft,
                            int32_t segmentStart, GateState& gate, uint8_t& gateReadBack,
                            const LogCurve& triggerCurve) {
  const int32_t m = segmentStart;
  // The threshold line runs from this segment's first frame to the slice's end. A line from the
  // slice start squeezed into the frames left runs off the curve: with the level lowered it
  // falls below zero and silence opens the gate.
  const RampPair threshold =
      ComputeLogRamp(triggerCurve, {params[0].At(m), params[0].change}, framesLeft);
  const float t0 = threshold.value, dt = threshold.change;
  uint8_t changed = 0;
  if (m == 0) {
    const double l = level[0];
    if (!gate.open ? l > double(t0) : l < 0.5 * double(t0)) {
      gate.open = !gate.open;
      changed = 1;
    }
  }
  TriggerResult result{framesLeft, static_cast<uint8_t>(gate.pending || changed)};
  gateReadBack = gate.open;
  for (int32_t i = 1; i < framesLeft; ++i) {
    const float t = static_cast<float>(i) * dt + t0;
    const float l = level[m + i];
    if (!gate.open ? l > t : l < 0.5f * t) {
      gate.open = !gate.open;
      gate.pending = 1;
      result.length = i;
      return result;
    }
  }
  gate.pending = 0;
  return result;
}

}  // namespace ovrane
