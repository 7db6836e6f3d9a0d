#pragma once
// QZ7's idle work and the object through which the host runs it. The host asks, in this order,
// whether the chore runs once, its interval in ticks of 1/60 second, and then runs it; nothing
// a chore throws reaches the host.
#include <cstdint>
#include <memory>

#include "core/com/ImplementsCOM.h"
#include "host/IVexaIdleChore.h"
#include "qz7/model/StaticConstants.h"

namespace qz7 {

class VexaIdleChore {
 public:
  virtual ~VexaIdleChore() = default;
  virtual bool IsOneShot() = 0;      // dropped by the host after its first run
  virtual double GetInterval() = 0;  // seconds
  virtual void Run() = 0;
};

// Seconds to ticks of 1/60 second, rounded to the nearest tick; a negative or NaN interval is
// 0 ticks and one beyond the host's range its largest.
int32_t IntervalToTicks(double seconds);

// Keeps the chore alive as long as the host holds the adapter.
class IdleChoreAdapter final : public VexaCOM::ImplementsCOM<IVexaIdleChore, kVexaIdleChoreUUID> {
 public:
  explicit IdleChoreAdapter(std::shared_ptr<VexaIdleChore> chore);

  bool IsOneShot() override;     // false when the chore throws
  int32_t GetPeriod() override;  // 2 ticks when the chore's interval throws
  void DoIdle() override;        // what the chore throws is dropped

 private:
  std::shared_ptr<VexaIdleChore> fChore;
};

}  // namespace qz7
