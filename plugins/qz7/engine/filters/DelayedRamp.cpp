#include "qz7/engine/filters/DelayedRamp.h"

#include <cmath>

namespace VEXA_QXR_Lumora {

void DelayedRamp::SetDelay(float ms) {
  fDelay = ms;
  // In double: 100 ms at 1000 Hz is 100 periods, where a float product rounds above 100.
  fDelayPeriods = static_cast<int32_t>(
      std::ceil(static_cast<double>(ms) * static_cast<double>(fUpdateRate) * 0.001));
}

void DelayedRamp::SetRampTime(float ms) {
  fRampTime = ms;
  const float periods =
      static_cast<float>(static_cast<double>(ms) * static_cast<double>(fUpdateRate) * 0.001);
  fRampPeriods = periods < 1.0f ? 1.0f : periods;
  fIncrement = 1.0f / fRampPeriods;
}

void DelayedRamp::SetSampleRate(float rate) {
  fUpdateRate = rate;
  SetDelay(fDelay);
  SetRampTime(fRampTime);
}

}  // namespace VEXA_QXR_Lumora
