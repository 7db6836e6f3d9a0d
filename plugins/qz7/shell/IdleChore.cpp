#include "qz7/shell/IdleChore.h"

#include <cmath>
#include <limits>
#include <utility>

namespace qz7 {

int32_t IntervalToTicks(double seconds) {
  const double ticks = seconds * 60.0 + 0.5;
  if (!(ticks >= 0.0)) return 0;
  if (ticks >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(ticks);
}

IdleChoreAdapter::IdleChoreAdapter(std::shared_ptr<VexaIdleChore> chore)
    : fChore(std::move(chore)) {}

bool IdleChoreAdapter::IsOneShot() {
  try {
    return fChore->IsOneShot();
  } catch (...) {
    return false;
  }
}

int32_t IdleChoreAdapter::GetPeriod() {
  try {
    return IntervalToTicks(fChore->GetInterval());
  } catch (...) {
    return 2;
  }
}

void IdleChoreAdapter::DoIdle() {
  try {
    fChore->Run();
  } catch (...) {
  }
}

}  // namespace qz7
