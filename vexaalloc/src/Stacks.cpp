#include "vexaalloc/Stacks.h"

#include <sched.h>

namespace vexaalloc {

void SharedStack::LockPop() {
  // The holder keeps the lock for a few instructions: spin, backing off, and give the processor
  // away only when the holder seems not to run at all.
  unsigned spins = 0;
  while (fPopLock.exchange(true, std::memory_order_acquire)) {
    unsigned wait = 1;
    while (fPopLock.load(std::memory_order_relaxed)) {
      if (spins < 4096) {
        for (unsigned i = 0; i < wait; ++i) __builtin_ia32_pause();
        spins += wait;
        if (wait < 64) wait *= 2;
      } else {
        sched_yield();
      }
    }
  }
}

}  // namespace vexaalloc
