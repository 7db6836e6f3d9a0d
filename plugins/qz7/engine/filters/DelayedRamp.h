#pragma once
// An LFO's delay and fade-in after a note starts: silent for the delay's control periods, then
// a linear rise to 1 over the ramp time. The engine keeps the counter and level per voice.
#include <cstdint>

#include "gui/pane/PaneSupport.h"

namespace VEXA_QXR_Lumora {

class DelayedRamp : public virtual Invariable<DelayedRamp> {
 public:
  DelayedRamp() = default;
  ~DelayedRamp() override = default;

  void SetDelay(float ms);
  void SetRampTime(float ms);
  // rate: Step calls per second.
  void SetSampleRate(float rate);
  // One control period: counts the delay down (0 out), then raises the level by the increment.
  float Step(int32_t& counter, float& level) const {
    if (counter > 0) {
      --counter;
      return 0.0f;
    }
    if (level < 1.0f) level = level + fIncrement < 1.0f ? level + fIncrement : 1.0f;
    return level;
  }

  int32_t DelayPeriods() const { return fDelayPeriods; }
  float RampPeriods() const { return fRampPeriods; }
  float Increment() const { return fIncrement; }

 private:
  float fDelay = 0.0f;
  float fRampTime = 0.0f;
  int32_t fDelayPeriods = 0;
  float fRampPeriods = 1.0f;
  float fIncrement = 1.0f;
  float fUpdateRate = 1.0f;
};

}  // namespace VEXA_QXR_Lumora
