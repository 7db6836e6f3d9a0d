// Linked against libVexaAlloc.so: right after loading, the pool holds 255 chunks (the loading
// thread's heap took one for the allocator object) and the allocator object exists.
#include <cstdio>

#include "vexaalloc/HydraAllocator.h"
#include "vexaalloc/IVexaAllocator.h"

int main() {
  const long count = static_cast<long>(HydraAllocator::GlobalPool().Count());
  const bool threadRunning = HydraAllocator::GlobalPool().ThreadStarted();
  std::printf("pool %ld, object %p, pool thread %d\n", count,
              static_cast<void*>(gGlobalVexaAllocator), threadRunning);
  return count == 255 && gGlobalVexaAllocator && !threadRunning ? 0 : 1;
}
