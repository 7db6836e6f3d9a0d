#pragma once
// An effect's own automation manager, which the host's ramp set calls for the parameters it
// keeps: gesture marks, scheduled values at sample times, touches, one-off values and current
// values. Host values: a continuous parameter's normalized value, a stepped one's step index.
#include <cstdint>

#include "core/com/VexaCOM.h"

namespace vexauuidtext {
constexpr const char* kZunEffectAutomationMgr = "{58C369AE-B3D4-11D7-9CFC-000393BB858C}";
}

class IZunEffectAutomationMgr : public VexaCOM::IVexaUnknown {
 public:
  virtual void SetMarked(int32_t id, bool marked) = 0;                       // 4
  virtual bool IsMarked(int32_t id) = 0;                                     // 5
  virtual void ClearScheduled() = 0;                                         // 6
  virtual void ClearScheduledFrom(double sampleTime) = 0;                    // 7
  virtual bool IsTouched(int32_t id) = 0;                                    // 8
  virtual void SetTouched(int32_t id, bool touched) = 0;                     // 9
  virtual void SetBlocked(int32_t id, bool blocked) = 0;                     // 10
  virtual void SetValue(int32_t id, float hostValue) = 0;                    // 11
  virtual float GetValueAgain(int32_t id) = 0;                               // 12: as 15
  virtual void ScheduleValue(int32_t id, float hostValue, double time) = 0;  // 13
  virtual void Unused14() = 0;                                               // 14
  virtual float GetValue(int32_t id) = 0;                                    // 15
  // Message types: 0 a barrier; 2 a touch (int32: non-zero begins) and 3 a value (float) for
  // the parameter; 4 fills the float with the parameter's current host value.
  virtual bool HandleMessage(int32_t type, const int32_t* id, void* value) = 0;  // 16

 protected:
  ~IZunEffectAutomationMgr() = default;
};
