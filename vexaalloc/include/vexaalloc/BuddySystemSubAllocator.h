#pragma once
// The allocator of one thread: a buddy heap for requests up to 41328 bytes, page chunks above,
// and a lock-free stack on which other threads leave the blocks they free.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "vexaalloc/BuddyHeap.h"
#include "vexaalloc/Config.h"
#include "vexaalloc/Stacks.h"

inline constexpr uint32_t kBuddyBlockTag = 0xFACEF00D;
inline constexpr uint32_t kLargeBlockTag = 0xFEEDFACE;
inline constexpr uint64_t kMaxBuddyRequest = 41328;
// Larger requests than this can never be mapped; refusing them early keeps every size sum below
// the top of the 64-bit range.
inline constexpr uint64_t kMaxRequest = uint64_t{1} << 62;

// Gives an object the next pointer that chains it on a stack or list.
template <class T>
class VEXA_ALLOC_API Stackable {
 public:
  Stackable() : fNext(nullptr) {}
  Stackable(const Stackable&) = default;
  Stackable& operator=(const Stackable& o) {
    fNext = o.fNext;
    return *this;
  }
  Stackable& operator=(Stackable&& o) {
    fNext = o.fNext;
    return *this;
  }
  VEXA_ALLOC_HIDDEN T* Next() const { return fNext; }
  VEXA_ALLOC_HIDDEN void SetNext(T* n) { fNext = n; }

 private:
  T* fNext;
};

class BuddySystemSubAllocator;

// The 16 bytes in front of every pointer the library hands out.
template <class Owner>
struct HydraAllocation {
  Owner* owner;  // the stack link while waiting on a remote-free stack
  uint32_t tag;
  uint8_t blockData[4];
  void* Pointer() { return reinterpret_cast<uint8_t*>(this) + 16; }
  static HydraAllocation* FromPointer(void* p) {
    return reinterpret_cast<HydraAllocation*>(static_cast<uint8_t*>(p) - 16);
  }
};
static_assert(sizeof(HydraAllocation<BuddySystemSubAllocator>) == 16);

// Whether count bytes in front of p may be read. Every pointer given to the library comes from
// it or from the run-time heap, both of which keep a header there.
VEXA_ALLOC_API bool CanAccessPrecedingBytes(const void* p, uint64_t count);

class HydraGlobalPool;

class VEXA_ALLOC_API BuddySystemSubAllocator : public Stackable<BuddySystemSubAllocator> {
 public:
  using Allocation = HydraAllocation<BuddySystemSubAllocator>;

  // pool: where chunks come from (the process's pool when null).
  explicit BuddySystemSubAllocator(HydraGlobalPool* pool = nullptr);
  ~BuddySystemSubAllocator();
  BuddySystemSubAllocator(const BuddySystemSubAllocator&) = delete;
  BuddySystemSubAllocator& operator=(const BuddySystemSubAllocator&) = delete;

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* p);

  void* Allocate(uint64_t n);
  // p: non-null, from this library or from the run-time heap.
  void Deallocate(void* p);
  void* Reallocate(void* p, uint64_t n);
  void ConsumeStack();
  bool AllowDestruction() const;

  // Tag check: whether p was handed out by this library.
  VEXA_ALLOC_HIDDEN static bool Recognise(const void* p);
  // Usable bytes of an allocation of this library.
  VEXA_ALLOC_HIDDEN static uint64_t UsableSize(const void* p);
  static uint64_t RequestedToActualSize(uint64_t n);
  // Pushes an allocation's header onto its owner's remote-free stack.
  VEXA_ALLOC_HIDDEN static void FreeRemote(Allocation* h);

  const BuddyHeap& Heap() const { return fHeap; }
  int32_t LargeBlockCount() const { return fLargeBlocks; }
  // Sub-allocators that exist right now, orphans included.
  VEXA_ALLOC_HIDDEN static int64_t LiveCount();

 private:
  static uint64_t GetBlockSize(const Allocation* h);
  static BuddyBlock* AllocationToBuddyBlock(Allocation* h);
  void ReclaimAllocation(Allocation* h);
  void ConsumeIfAny() {
    if (!fRemote.Empty()) ConsumeStack();
  }

  vexaalloc::SingleConsumerStack fRemote;
  BuddyHeap fHeap;
  int32_t fLargeBlocks = 0;
  HydraGlobalPool* fPool;
};
