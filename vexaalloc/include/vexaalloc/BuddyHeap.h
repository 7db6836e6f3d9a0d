#pragma once
// Fibonacci buddy heap: the block store of one sub-allocator. One thread at a time; no locks.
#include <cstdint>
#include <cstring>

#include "vexaalloc/Config.h"
#include "vexaalloc/SizeTable.h"

class HydraGlobalPool;

// The 16-byte header at the start of every block. While the block is free, bytes 0-11 hold the
// two list links packed as 48-bit addresses; while it is live they hold the allocation header's
// owner and tag. Bytes 12-15 (reserved, class, flags, left count) live as long as the block.
struct BuddyBlock {
  static constexpr uint8_t kInUse = 1;
  static constexpr uint8_t kRoot = 2;

  uint8_t bytes[16];

  uint8_t Class() const { return bytes[13]; }
  void SetClass(uint8_t c) { bytes[13] = c; }
  uint8_t Flags() const { return bytes[14]; }
  // Class in bits 0-7, flags in bits 8-15.
  unsigned ClassAndFlags() const {
    uint16_t v;
    std::memcpy(&v, bytes + 13, 2);
    return v;
  }
  bool InUse() const { return bytes[14] & kInUse; }
  bool Root() const { return bytes[14] & kRoot; }
  void SetInUse(bool on) { bytes[14] = on ? (bytes[14] | kInUse) : (bytes[14] & ~kInUse); }
  uint8_t LeftCount() const { return bytes[15]; }
  void SetLeftCount(uint8_t n) { bytes[15] = n; }

  // Each link is read as its two parts, zero-extended by the loads themselves: fewer
  // instructions than one wide load taken apart.
  BuddyBlock* Next() const { return Unpack(0); }
  BuddyBlock* Prev() const { return Unpack(6); }
  // Both links, each as its two parts.
  void SetLinks(BuddyBlock* next, BuddyBlock* prev) {
    Pack(0, next);
    Pack(6, prev);
  }
  void SetNext(BuddyBlock* b) { Pack(0, b); }
  void SetPrev(BuddyBlock* b) { Pack(6, b); }
  void LinkToSelf() {
    SetNext(this);
    SetPrev(this);
  }
  bool Alone() const { return Next() == this; }
  uint8_t* Usable() { return bytes + 16; }

  // Links to itself, class, root flag; in-use flag, left count and reserved byte 0 (flag bits
  // 2-7 are never read, so they are cleared with the rest).
  void Init(uint8_t cls, bool root) {
    LinkToSelf();
    InitKeepLinks(cls, root);
  }
  // The same without the links, for a block that is about to be linked.
  void InitKeepLinks(uint8_t cls, bool root) {
    const uint32_t v = uint32_t{cls} << 8 | uint32_t{root ? kRoot : 0u} << 16;
    std::memcpy(bytes + 12, &v, 4);
  }

 private:
  BuddyBlock* Unpack(unsigned at) const {
    uint32_t hi;
    uint16_t lo;
    std::memcpy(&hi, bytes + at, 4);
    std::memcpy(&lo, bytes + at + 4, 2);
    return reinterpret_cast<BuddyBlock*>(uint64_t{hi} << 16 | lo);
  }
  void Pack(unsigned at, BuddyBlock* b) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(b);
    const uint32_t hi = static_cast<uint32_t>(a >> 16);
    const uint16_t lo = static_cast<uint16_t>(a);
    std::memcpy(bytes + at, &hi, 4);
    std::memcpy(bytes + at + 4, &lo, 2);
  }
};
static_assert(sizeof(BuddyBlock) == 16);

namespace vexaalloc {
// By class k and side (0 right, 1 left): the step from a block to its buddy and the class and
// flags (in use clear) the buddy has when the two can merge. A class-0 block is never a left
// buddy (classes 0 and 1 are never split), and the top class has no parent: their entries
// never match.
struct BuddySteps {
  int64_t offset[2 * 256];
  uint16_t expect[2 * 256];
  constexpr BuddySteps() : offset{}, expect{} {
    const uint64_t* sizes = vexaalloc::kSizeTable.Sizes();
    const unsigned count = vexaalloc::kSizeTable.Count();
    for (unsigned k = 0; k < 256; ++k) {
      const bool parent = k + 1 < count;
      offset[2 * k] = parent ? -static_cast<int64_t>(sizes[k + 1]) : 0;
      expect[2 * k] = parent ? static_cast<uint16_t>(k + 1) : 0xFFFF;
      offset[2 * k + 1] = k < count ? static_cast<int64_t>(sizes[k]) : 0;
      expect[2 * k + 1] = k >= 1 && k < count ? static_cast<uint16_t>(k - 1) : 0xFFFF;
    }
  }
};
inline constexpr BuddySteps kBuddySteps{};
}  // namespace vexaalloc

class BuddyHeap {
 public:
  static constexpr unsigned kListCount = 254;

  // pool: where root chunks come from and go back to (the process's pool when null).
  BuddyHeap(uint64_t initialReserve, uint64_t smallestRoot, uint64_t largestRoot,
            HydraGlobalPool* pool = nullptr);
  ~BuddyHeap() = default;
  BuddyHeap(const BuddyHeap&) = delete;
  BuddyHeap& operator=(const BuddyHeap&) = delete;

  // r: a request rounded up to a multiple of 4, at most 41328 (an unrounded one has the same
  // class, so the library's own callers pass it unrounded).
  BuddyBlock* AllocateBlock(uint64_t r) {
    if (__builtin_expect(r > vexaalloc::kFineLimit, 0)) {
      TrimIfStale();
      return AllocateBlockSlow(vexaalloc::kSizeTable.CeilingIndex(r));
    }
    const uint8_t c = vexaalloc::kFineClass(r);
    if (__builtin_expect(fStale, 0)) TrimListLimit();
    // The common case: the class's own list has a block. No test against the list limit:
    // every list at or above it is empty.
    if (BuddyBlock* x = fHeads[c]) {
      // Its links are not reset: the caller writes the allocation header over them.
      Unhead(x, c);
      x->SetInUse(true);
      fBytesInUse += vexaalloc::kSizeTable.PhysicalSize(c);
      return x;
    }
    return AllocateBlockSlow(c);
  }
  // The caller has cleared the block's in-use flag.
  void FreeBlock(BuddyBlock* x) {
    uint32_t meta;
    std::memcpy(&meta, x->bytes + 12, 4);
    FreeBlock(x, meta);
  }
  // The same with bytes 12-15 of x's header (reserved, class, flags, left count) as the caller
  // has read them already: the free then needs no further read of x's header.
  void FreeBlock(BuddyBlock* x, uint32_t meta) {
    const unsigned k = (meta >> 8) & 0xFF;
    const unsigned leftCount = meta >> 24;
    fBytesInUse -= vexaalloc::kSizeTable.PhysicalSize(static_cast<uint8_t>(k));
    // The common case: the buddy is live or split further, so the block just goes to the front
    // of its list. Merges and whole roots take the long way.
    // One test for both (which side a block is on is as good as random).
    if (__builtin_expect((meta & (uint32_t{BuddyBlock::kRoot} << 16 | 0xFF000000u)) ==
                             uint32_t{BuddyBlock::kRoot} << 16,
                         0)) {
      Coalesce(x);
      return;
    }
    unsigned expect;
    BuddyBlock* b = BuddyOf(x, k, leftCount, &expect);
    if (__builtin_expect((b->ClassAndFlags() & 0x1FF) == expect, 0))
      Merge(x, b);
    else
      PushDetached(x, k);
  }

  uint64_t BytesReserved() const { return fBytesReserved; }
  uint64_t BytesInUse() const { return fBytesInUse; }
  uint8_t SmallestRootClass() const { return fSmallestRoot; }
  uint8_t LargestRootClass() const { return fLargestRoot; }
  uint8_t ListLimit() const { return fListLimit; }
  bool Stale() const { return fStale; }
  BuddyBlock* ListHead(uint8_t cls) const { return fHeads[cls]; }
  // Blocks on the free list of a class, head first, in hand-out order (for checks).
  unsigned ListLength(uint8_t cls) const;

 private:
  BuddyBlock* AllocateBlockSlow(uint8_t c);
  // Takes x, the head of list c, off its list. Without a branch on whether x was alone: then
  // prev and next are x itself, and the unlinking writes x's own links.
  void Unhead(BuddyBlock* x, uint8_t c) {
    BuddyBlock* prev = x->Prev();
    BuddyBlock* next = x->Next();
    const bool alone = prev == x;
    // A conditional move, not a branch.
    BuddyBlock* head = prev;
    if (alone) head = nullptr;
    fHeads[c] = head;
    fStale = fStale | alone;
    prev->SetNext(next);
    next->SetPrev(prev);
  }
  // A root block with left count 0: it fills its chunk.
  static bool WholeRoot(const BuddyBlock* x) {
    return ((x->Flags() & BuddyBlock::kRoot) << 8 | x->LeftCount()) == unsigned{BuddyBlock::kRoot}
                                                                           << 8;
  }
  // The buddy of x (not a whole root: the place before a root lies outside its chunk): after it
  // for a left buddy, before it for a right one. x and its buddy merge when the buddy is free
  // (in-use bit clear) and of the class expected there (any other has been split further).
  // Whether a block is a left or a right buddy is as good as random, so the place and the
  // class come from a table by class and side rather than from a branch.
  static BuddyBlock* BuddyOf(BuddyBlock* x, unsigned* expect) {
    return BuddyOf(x, x->Class(), x->LeftCount(), expect);
  }
  static BuddyBlock* BuddyOf(BuddyBlock* x, unsigned k, unsigned leftCount, unsigned* expect) {
    const unsigned i = k * 2 + (leftCount != 0);
    *expect = vexaalloc::kBuddySteps.expect[i];
    return reinterpret_cast<BuddyBlock*>(x->bytes + vexaalloc::kBuddySteps.offset[i]);
  }
  // x, on no list, goes to the front of list k (alone when it was empty: linked to itself).
  void PushDetached(BuddyBlock* x, unsigned k) {
    BuddyBlock* h = fHeads[k];
    fHeads[k] = x;
    if (__builtin_expect(h != nullptr, 1)) {
      BuddyBlock* after = h->Next();
      x->SetLinks(after, h);
      after->SetPrev(x);
      h->SetNext(x);
      return;
    }
    x->LinkToSelf();
    // An empty list became used: the stale mark goes and the limit covers it.
    MarkListUsed(static_cast<uint8_t>(k));
  }
  BuddyBlock* TakeBlock(uint8_t c);
  BuddyBlock* SplitFromLarger(uint8_t a);
  bool Grow(uint8_t c);
  void Coalesce(BuddyBlock* x);
  // x is free and on no list, and b is its buddy, free and whole: they merge, and the merged
  // block goes on merging. Only the last block's header is written: every other one ends up
  // inside it.
  void Merge(BuddyBlock* x, BuddyBlock* b);
  void ReturnRoot(BuddyBlock* x);
  BuddyBlock* PopFree(uint8_t c);
  void MarkListUsed(uint8_t c) {
    fStale = false;
    if (fListLimit < c + 1) fListLimit = static_cast<uint8_t>(c + 1);
  }
  void TrimListLimit();
  void TrimIfStale() {
    if (fStale) TrimListLimit();
  }

  // List operations on the list of the block's own class. A block that comes off a list keeps
  // whatever its links held: it is handed out (the allocation header goes over them), split
  // (its parts are linked when they are pushed) or merged into its buddy.
  void PushBack(BuddyBlock* x);
  BuddyBlock* SplitKeepLeft(BuddyBlock* x);
  BuddyBlock* SplitKeepRight(BuddyBlock* x);
  BuddyBlock* SplitOff(BuddyBlock* x);

  HydraGlobalPool& Pool() const;

  uint8_t fSmallestRoot;
  uint8_t fLargestRoot;
  uint8_t fListLimit = 0;
  bool fStale = false;
  uint64_t fBytesReserved = 0;
  uint64_t fBytesInUse = 0;
  BuddyBlock* fHeads[kListCount] = {};
  HydraGlobalPool* fPool;
};
