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
  static HydraGlobalPool& GlobalPool();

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
  // run (or when no memory for one could be had). Public: the tests look at a thread's own.
  static BuddySystemSubAllocator* GetSubAllocator();

 private:
  friend class HydraGlobalPoolThread;
  friend struct HydraAllocatorAccess;

  HydraAllocator();
  ~HydraAllocator();

  BuddySystemSubAllocator* GetSubAllocatorOrphan();
  static void SubAllocatorDestructor(void* p);
  // Destroys an empty sub-allocator, or keeps it as an orphan for the pool thread.
  VEXA_ALLOC_HIDDEN void Retire(BuddySystemSubAllocator* sub);
  VEXA_ALLOC_HIDDEN static BuddySystemSubAllocator* MakeThreadSubAllocator();
  // Paths for a thread that has no sub-allocator of its own any more.
  VEXA_ALLOC_HIDDEN void* AllocateWithoutOwner(uint64_t n);
  VEXA_ALLOC_HIDDEN void DeallocateWithoutOwner(void* p);
  VEXA_ALLOC_HIDDEN void* ReallocateWithoutOwner(void* p, uint64_t n);

  HydraGlobalPool fPool;
  vexaalloc::SingleConsumerStack fOrphans;
  std::atomic<int32_t> fIgnoreUnknown{0};
  std::atomic<bool> fQuitting{false};
};

// Counters of the calling thread's buddy heap, for programs that watch their memory. Only the
// heap keeps counts: bytes in use (physical sizes of the live blocks) and bytes reserved
// (logical sizes of the root blocks held). The library keeps no count of blocks and no sum of
// the sizes callers asked for, so those two answer 0 and touch nothing; the other three make
// the thread's sub-allocator when it has none. Large blocks count in none of them.
class VEXA_ALLOC_API HydraDebugging {
 public:
  static uint64_t BlocksInOperatorNewPools();        // 0
  static uint64_t BytesInUseInOperatorNewPools();    // bytes in use
  static uint64_t FreeBytesInOperatorNewPools();     // bytes reserved minus bytes in use
  static uint64_t LogicalBytesInOperatorNewPools();  // 0
  static uint64_t TotalBytesInOperatorNewPools();    // bytes reserved
};

// An entry point that programs built against the library may call; it does nothing. The
// library's own checks are its test programs, which the shipped library does not carry.
VEXA_ALLOC_API void AllocationUnitTest();
static_assert(alignof(HydraAllocator) == 16 && alignof(BuddySystemSubAllocator) == 16);
