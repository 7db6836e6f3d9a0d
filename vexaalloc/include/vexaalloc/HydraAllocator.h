#pragma once
// The process-wide allocator: one sub-allocator per thread, the pool, and the orphans of ended
// threads.
#include <atomic>
#include <cstdint>

#include "vexaalloc/BuddySystemSubAllocator.h"
#include "vexaalloc/Config.h"
#include "vexaalloc/GlobalPool.h"
#include "vexaalloc/Stacks.h"

namespace vexaalloc {
// The calling thread's sub-allocator, read with one thread-local load. Trivial, so reading it
// needs no guard and registers no destructor; the thread's end step is a key destructor.
struct ThreadSlot {
  // The sub-allocator's placeholder while the thread has none (never null).
  BuddySystemSubAllocator* sub;
  bool ended;  // the thread's end step has run
};
extern __thread ThreadSlot tThreadSlot
    __attribute__((tls_model("initial-exec"), visibility("hidden")));
}  // namespace vexaalloc

class VEXA_ALLOC_API HydraAllocator {
 public:
  static HydraAllocator& Instance();
  static HydraGlobalPool& GlobalPool();

  // Starts the pool thread (once).
  void Initialize();
  void* Allocate(uint64_t n);
  void Deallocate(void* p) noexcept;
  void* Reallocate(void* p, uint64_t n);

  // Allocate and Deallocate on the instance for the library's own entry points (the global
  // operators): the calling thread's sub-allocator is one thread-local read away, and the
  // instance is not looked up when the thread has one (it was made after the instance). Their
  // common cases make no call (see the sub-allocator's AllocateFast); Fail as there. A thread
  // without a sub-allocator meets the placeholder, whose every case is a miss that comes back
  // here the long way.
  template <class Fail = BuddySystemSubAllocator::ReturnNull>
  static void* AllocateOnThread(uint64_t n) {
    return vexaalloc::tThreadSlot.sub->AllocateFast<Fail>(n);
  }
  static void DeallocateOnThread(void* p) {
    // Null and, once the application quits, every pointer take the long way, which checks
    // for both first.
    vexaalloc::tThreadSlot.sub->DeallocateFast<LongFree>(
        p, sFreeSlowBits.load(std::memory_order_relaxed));
  }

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
  VEXA_ALLOC_HIDDEN void* AllocateSlow(uint64_t n);
  // Through Instance() with its check: a thread's first free may come this way from the
  // placeholder before anything has made the instance. Out of line, so that the operators'
  // free makes no call of its own.
  VEXA_ALLOC_HIDDEN static void DeallocateLong(void* p) noexcept;
  struct LongFree {
    static void Run(void* p) noexcept { DeallocateLong(p); }
  };
  // The address bits that send a free through the operators the long way: the alignment bits,
  // and every bit once the application quits (then nothing is freed).
  VEXA_ALLOC_HIDDEN static std::atomic<uint64_t> sFreeSlowBits;
  VEXA_ALLOC_HIDDEN void DeallocateSlow(void* p);

  BuddySystemSubAllocator* GetSubAllocatorOrphan();
  static void SubAllocatorDestructor(void* p);
  // Destroys an empty sub-allocator, or keeps it as an orphan for the pool thread.
  VEXA_ALLOC_HIDDEN void Retire(BuddySystemSubAllocator* sub);
  VEXA_ALLOC_HIDDEN static BuddySystemSubAllocator* MakeThreadSubAllocator();
  // Paths for a thread that has no sub-allocator of its own any more.
  VEXA_ALLOC_HIDDEN void* AllocateWithoutOwner(uint64_t n);
  VEXA_ALLOC_HIDDEN void DeallocateWithoutOwner(void* p);
  VEXA_ALLOC_HIDDEN void* ReallocateWithoutOwner(void* p, uint64_t n);

  // Static storage of the instance, which is never destroyed.
  VEXA_ALLOC_HIDDEN static unsigned char sStorage[];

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
  static uint64_t FreeBytesInOperatorNewPools();     // bytes reserved minus bytes in use, or 0
  static uint64_t LogicalBytesInOperatorNewPools();  // 0
  static uint64_t TotalBytesInOperatorNewPools();    // bytes reserved
};

// An entry point that programs built against the library may call; it does nothing. The
// library's own checks are its test programs, which the shipped library does not carry.
VEXA_ALLOC_API void AllocationUnitTest();
static_assert(alignof(HydraAllocator) % 16 == 0 && alignof(BuddySystemSubAllocator) % 16 == 0);
