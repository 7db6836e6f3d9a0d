#pragma once
// A plug-in's piece of idle work that the host runs on its GUI thread while it is registered.
#include <cstdint>

#include "core/com/VexaCOM.h"

namespace vexauuidtext {
constexpr const char* kVexaIdleChore = "{A94FDC15-2B55-11D8-8263-000393BB858C}";
}

class IVexaIdleChore : public VexaCOM::IVexaUnknown {
 public:
  virtual bool IsOneShot() = 0;     // a one-shot chore is dropped after its first run
  virtual int32_t GetPeriod() = 0;  // in ticks of 1/60 second
  virtual void DoIdle() = 0;

 protected:
  ~IVexaIdleChore() = default;
};
