#pragma once
// The process-wide allocator: one sub-allocator per thread, the pool, and the orphans of ended
// threads.
#include <atomic>
#include <cstdint>

#include "vexaalloc/BuddySystemSubAllocator.h"
#include "vexaalloc/Config.h"
#include "vexaalloc/GlobalPool.h"
#include "vexaalloc/Stacks.h"

class VEXA_ALLOC_API HydraAllocator {
 public:
  static HydraAllocator& Instance();
  static HydraGlobalPool& GlobalPool() { return Instance().fPool; }

  // Starts the pool thread (once).
  void Initialize();
  void* Allocate(uint64_t n);
  void Deallocate(void* p);
  void* Reallocate(void* p, uint64_t n);

  void SetApplicationQuitting();
  bool ApplicationQuitting() const { return fQuitting.load(std::memory_order_relaxed); }
  void SetIgnoreUnknownDeallocations(bool on);
  bool GetIgnoreUnknownDeallocations() const;

  // The calling thread's sub-allocator, made on first use; null once the thread's end step has
  // run (or when no memory for one could be had).
  static BuddySystemSubAllocator* CurrentSubAllocator();

 private:
  friend class HydraGlobalPoolThread;
  friend struct HydraAllocatorAccess;

  HydraAllocator();
  ~HydraAllocator();

  BuddySystemSubAllocator* GetSubAllocatorOrphan();
  static void SubAllocatorDestructor(void* p);
  // Destroys an empty sub-allocator, or keeps it as an orphan for the pool thread.
  void Retire(BuddySystemSubAllocator* sub);
  static BuddySystemSubAllocator* MakeThreadSubAllocator();
  // Paths for a thread that has no sub-allocator of its own any more.
  void* AllocateWithoutOwner(uint64_t n);
  void DeallocateWithoutOwner(void* p);
  void* ReallocateWithoutOwner(void* p, uint64_t n);

  HydraGlobalPool fPool;
  vexaalloc::SingleConsumerStack fOrphans;
  std::atomic<int32_t> fIgnoreUnknown{0};
  std::atomic<bool> fQuitting{false};
};

// Counters of the calling thread's heap.
class VEXA_ALLOC_API HydraDebugging {
 public:
  static uint64_t BlocksInOperatorNewPools();
  static uint64_t BytesInUseInOperatorNewPools();
  static uint64_t FreeBytesInOperatorNewPools();
  static uint64_t LogicalBytesInOperatorNewPools();
  static uint64_t TotalBytesInOperatorNewPools();
};

VEXA_ALLOC_API void AllocationUnitTest();
static_assert(alignof(HydraAllocator) == 16 && alignof(BuddySystemSubAllocator) == 16);
