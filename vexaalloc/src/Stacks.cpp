#include "vexaalloc/Stacks.h"

#include <sched.h>

namespace vexaalloc {

void SharedStack::LockPop() {
  unsigned spins = 0;
  while (fPopLock.exchange(true, std::memory_order_acquire)) {
    while (fPopLock.load(std::memory_order_relaxed)) {
      if (++spins < 64)
        __builtin_ia32_pause();
      else
        sched_yield();
    }
  }
}

}  // namespace vexaalloc
