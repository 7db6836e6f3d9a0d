// Internal hook through which tests run the instances of levels 1 to 6. The library itself
// never calls it and does not export it.
#pragma once

#include <cstdint>

#include "levels/CpuLevels.h"

namespace vexaperf {

// Sets the current level directly (0 to 6) and returns the previous one.
int32_t SetCpuLevelForTesting(int32_t level);

// Puts every piece of process-wide level state back to its load-time value.
void ResetCpuStateForTesting();

// Runs a scope at one level and restores the previous level when it ends.
class ScopedCpuLevel {
 public:
  explicit ScopedCpuLevel(int32_t level) : previous_(SetCpuLevelForTesting(level)) {}
  ~ScopedCpuLevel() { SetCpuLevelForTesting(previous_); }
  ScopedCpuLevel(const ScopedCpuLevel&) = delete;
  ScopedCpuLevel& operator=(const ScopedCpuLevel&) = delete;

 private:
  int32_t previous_;
};

}  // namespace vexaperf
