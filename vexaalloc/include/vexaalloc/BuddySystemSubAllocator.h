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
  constexpr Stackable() : fNext(nullptr) {}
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
  static constexpr std::size_t kCacheLine = 64;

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
  void Deallocate(void* p) noexcept;
  // The same two, inlined into the library's own entry points.
  void* AllocateInline(uint64_t n) {
    ConsumeIfAny();
    // Rounding up to a multiple of 4 would not change the class: n goes as it is.
    if (__builtin_expect(n <= kMaxBuddyRequest, 1)) {
      BuddyBlock* block = fHeap.AllocateBlock(n);
      if (!block) return nullptr;
      return Stamp(block);
    }
    return AllocateLarge(n);
  }
  void DeallocateInline(void* p) {
    // Tag and block data in one read: the buddy block's free needs nothing else of its header
    // but the owner.
    const uint64_t word = HeaderWordOf(p);
    const auto tag = static_cast<uint32_t>(word);
    auto* h = Allocation::FromPointer(p);
    if (__builtin_expect(tag == kBuddyBlockTag, 1)) {
      if (__builtin_expect(h->owner == this, 1)) {
        FreeOwnBlock(reinterpret_cast<BuddyBlock*>(h), word);
      } else {
        FreeRemote(h);
      }
    } else if (tag == kLargeBlockTag) {
      if (h->owner == this)
        ReclaimLarge(h);
      else
        FreeRemote(h);
    } else {
      FreeForeign(p);
      return;
    }
    ConsumeIfAny();
  }
  // The same two for the global operators. Their common cases (a block of the request's own
  // class on its list; a free of an own block whose buddy cannot merge) make no call, so that
  // they save no registers: every other case ends in a tail call.
  // Fail::Answer() is what a request gets that no memory can serve (null, or a throw).
  // The thread slot's placeholder (`Placeholder()`) takes both too: it holds no block, so every
  // request it meets is a miss, and every miss leaves it for the allocator front.
  template <class Fail>
  VEXA_ALLOC_HIDDEN void* AllocateFast(uint64_t n) {
    if (__builtin_expect(!fRemote.Empty(), 0)) return AllocateMiss<Fail>(n, this);
    if (__builtin_expect(n > kMaxBuddyRequest, 0)) return AllocateLargeMiss<Fail>(n, this);
    const uint8_t c = vexaalloc::kHeapTables.fine(n);
    BuddyBlock* block = fHeap.TryPop(c);
    if (__builtin_expect(block == nullptr, 0)) return AllocateClassMiss<Fail>(c, this);
    return Stamp(block);
  }
  // slowBits: address bits that send p the long way, Miss::Run(p): the alignment bits, or
  // every bit (the caller's own reasons). Null and the other addresses of the first page go
  // that way too, and so do pointers at a page start (their header may not be readable).
  template <class Miss>
  VEXA_ALLOC_HIDDEN void DeallocateFast(void* p, uint64_t slowBits) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    if (__builtin_expect((a & slowBits) != 0 || a < 4096 || (a & 4095) == 0, 0))
      return Miss::Run(p);
    const uint64_t word = ReadHeaderWord(a);
    auto* h = Allocation::FromPointer(p);
    // Large blocks and foreign pointers: the sub-allocator's own free.
    if (__builtin_expect(static_cast<uint32_t>(word) != kBuddyBlockTag, 0)) return FreeOther(p);
    if (__builtin_expect(h->owner != this, 0)) return FreeRemoteAndConsume(h);
    auto* x = reinterpret_cast<BuddyBlock*>(h);
    const auto meta = static_cast<uint32_t>(word >> 32);
    ClearInUse(x, meta);
    if (BuddyBlock* m = fHeap.FreeFirst(x, meta)) return FreeRestAndConsume(x, m);
    if (__builtin_expect(!fRemote.Empty(), 0)) return ConsumeStack();
  }
  struct ReturnNull {
    static void* Answer() { return nullptr; }
  };

  // What the thread slot holds while its thread has no sub-allocator (before the first
  // operation that needs one, and after the thread's end step), so that the operators need no
  // test for null. It is made by the compiler, is never destroyed, holds no memory and is never
  // written: its lists and remote-free stack stay empty, no block names it as owner, and it is
  // never retired or orphaned.
  VEXA_ALLOC_HIDDEN static constexpr BuddySystemSubAllocator* Placeholder();
  bool IsPlaceholder() const { return this == Placeholder(); }

  void* Reallocate(void* p, uint64_t n);
  void ConsumeStack() noexcept;
  bool AllowDestruction() const;

  // Tag check: whether p was handed out by this library.
  static bool Recognise(const void* p) { return TagOf(p) != 0; }
  // The tag of an allocation of this library, or 0 for any other pointer.
  static uint32_t TagOf(const void* p) { return static_cast<uint32_t>(HeaderWordOf(p)); }
  // The 8 bytes in front of p (tag, then block data) for an allocation of this library, or 0
  // for any other pointer.
  static uint64_t HeaderWordOf(const void* p) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    // Everything the library hands out is 16-byte aligned.
    if (__builtin_expect((a & 15) != 0 || a < 4096, 0)) return 0;
    // The header of a pointer at the start of a page lies on the page before, which may not be
    // mapped at all when the pointer is another allocator's.
    if (__builtin_expect((a & 4095) == 0, 0) && !CanAccessPrecedingBytes(p, 16)) return 0;
    const uint64_t word = ReadHeaderWord(a);
    const auto tag = static_cast<uint32_t>(word);
    if (__builtin_expect(tag == kBuddyBlockTag, 1)) return word;
    // A large block's pointer sits 32 bytes into a page-aligned chunk; checking that keeps a
    // run-time heap block whose size word happens to read like the tag from being taken for one.
    return tag == kLargeBlockTag && LargeBlockPlaced(a) ? word : 0;
  }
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
  union PlaceholderStorage;
  VEXA_ALLOC_HIDDEN static PlaceholderStorage sPlaceholder;
  constexpr explicit BuddySystemSubAllocator(BuddyHeap::Empty e) : fHeap(e), fPool(nullptr) {}

  static uint64_t GetBlockSize(const Allocation* h);
  static BuddyBlock* AllocationToBuddyBlock(Allocation* h);
  void ReclaimAllocation(Allocation* h);
  VEXA_ALLOC_HIDDEN void* AllocateLarge(uint64_t n);
  VEXA_ALLOC_HIDDEN void ReclaimLarge(Allocation* h);
  VEXA_ALLOC_HIDDEN static void FreeForeign(void* p);
  // The tag in front of a 16-byte-aligned address: for a foreign pointer these are another
  // allocator's bytes (a sanitizer's red zone), so the read is not instrumented.
  VEXA_ALLOC_NO_SANITIZE static uint64_t ReadHeaderWord(uintptr_t a) {
    return *reinterpret_cast<const volatile uint64_t*>(a - 8);
  }
  VEXA_ALLOC_HIDDEN static bool LargeBlockPlaced(uintptr_t a);
  // word: the header's tag and block data as read before.
  void FreeOwnBlock(BuddyBlock* b, uint64_t word) {
    const auto meta = static_cast<uint32_t>(word >> 32);
    ClearInUse(b, meta);
    fHeap.FreeBlock(b, meta);
  }
  // The owner and tag of a new allocation over the block's links.
  void* Stamp(BuddyBlock* block) {
    auto* h = reinterpret_cast<Allocation*>(block);
    h->owner = this;
    h->tag = kBuddyBlockTag;
    return block->Usable();
  }
  // AllocateFast's other cases. The sub-allocator comes second, so that the request stays
  // where the caller received it.
  template <class Fail>
  __attribute__((noinline)) VEXA_ALLOC_HIDDEN static void* AllocateMiss(
      uint64_t n, BuddySystemSubAllocator* self) {
    if (void* p = self->AllocateInline(n)) return p;
    return Fail::Answer();
  }
  template <class Fail>
  __attribute__((noinline)) VEXA_ALLOC_HIDDEN static void* AllocateLargeMiss(
      uint64_t n, BuddySystemSubAllocator* self) {
    if (__builtin_expect(self->IsPlaceholder(), 0)) return AllocateWithoutSub<Fail>(n);
    if (void* p = self->AllocateLarge(n)) return p;
    return Fail::Answer();
  }
  template <class Fail>
  __attribute__((noinline)) VEXA_ALLOC_HIDDEN static void* AllocateClassMiss(
      unsigned c, BuddySystemSubAllocator* self) {
    // Any request of class c gets the same block: its class's own size serves.
    if (__builtin_expect(self->IsPlaceholder(), 0))
      return AllocateWithoutSub<Fail>(vexaalloc::kHeapTables.size[c] - 16);
    BuddyBlock* block = self->fHeap.AllocateClass(c);
    if (!block) return Fail::Answer();
    return self->Stamp(block);
  }
  // The placeholder's misses: the allocator front makes the thread's sub-allocator (or serves
  // a thread whose end step has run) and hands the request on.
  template <class Fail>
  static void* AllocateWithoutSub(uint64_t n) {
    if (void* p = AllocateOnFront(n)) return p;
    return Fail::Answer();
  }
  VEXA_ALLOC_HIDDEN static void* AllocateOnFront(uint64_t n) noexcept;
  VEXA_ALLOC_HIDDEN static void DeallocateOnFront(void* p) noexcept;
  // DeallocateFast's large blocks and foreign pointers.
  VEXA_ALLOC_HIDDEN void FreeOther(void* p) noexcept;
  VEXA_ALLOC_HIDDEN void FreeRemoteAndConsume(Allocation* h) noexcept;
  VEXA_ALLOC_HIDDEN void FreeRestAndConsume(BuddyBlock* x, BuddyBlock* m) noexcept;
  // meta: bytes 12-15 of x's header as read. The in-use flag is cleared by a store of all four
  // bytes: a merge reads them as one word right after, and a wide read over a narrower store
  // would have to wait for the store to reach the cache.
  static void ClearInUse(BuddyBlock* x, uint32_t meta) {
    const uint32_t cleared = meta & ~(uint32_t{BuddyBlock::kInUse} << 16);
    std::memcpy(x->bytes + 12, &cleared, 4);
  }
  void ConsumeIfAny() {
    if (!fRemote.Empty()) ConsumeStack();
  }

  // Other threads write the remote-free stack's head on every push; the heap's fields, which
  // the owner writes on every allocation and free, start on the next cache line so that the
  // pushes do not take them from the owner's cache.
  alignas(kCacheLine) vexaalloc::SingleConsumerStack fRemote;
  alignas(kCacheLine) BuddyHeap fHeap;
  int32_t fLargeBlocks = 0;
  HydraGlobalPool* fPool;
};

// The placeholder's storage: made by the compiler, so that it exists before any code of the
// process runs, and never destroyed (it was never counted as a live sub-allocator).
union BuddySystemSubAllocator::PlaceholderStorage {
  constexpr PlaceholderStorage() : sub(BuddyHeap::Empty{}) {}
  ~PlaceholderStorage() {}
  BuddySystemSubAllocator sub;
};

constexpr BuddySystemSubAllocator* BuddySystemSubAllocator::Placeholder() {
  return &sPlaceholder.sub;
}
