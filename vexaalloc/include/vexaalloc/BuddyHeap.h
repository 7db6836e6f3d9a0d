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

  // A link as it is stored: address bits 16-47, then bits 0-15. Each link is read and written
  // as these two parts (the loads zero-extend by themselves), and a link that moves from one
  // header to another is stored as the parts it was read as.
  struct Link {
    uint32_t hi;
    uint16_t lo;
    BuddyBlock* Block() const { return reinterpret_cast<BuddyBlock*>(uint64_t{hi} << 16 | lo); }
    static Link To(const BuddyBlock* b) {
      const uintptr_t a = reinterpret_cast<uintptr_t>(b);
      return {static_cast<uint32_t>(a >> 16), static_cast<uint16_t>(a)};
    }
  };
  Link NextLink() const { return Load(0); }
  Link PrevLink() const { return Load(6); }
  void SetNext(Link l) { Store(0, l); }
  void SetPrev(Link l) { Store(6, l); }

  BuddyBlock* Next() const { return NextLink().Block(); }
  BuddyBlock* Prev() const { return PrevLink().Block(); }
  // Both links.
  void SetLinks(BuddyBlock* next, BuddyBlock* prev) {
    SetNext(next);
    SetPrev(prev);
  }
  void SetNext(BuddyBlock* b) { Store(0, Link::To(b)); }
  void SetPrev(BuddyBlock* b) { Store(6, Link::To(b)); }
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
  Link Load(unsigned at) const {
    Link l;
    std::memcpy(&l.hi, bytes + at, 4);
    std::memcpy(&l.lo, bytes + at + 4, 2);
    return l;
  }
  void Store(unsigned at, Link l) {
    std::memcpy(bytes + at, &l.hi, 4);
    std::memcpy(bytes + at + 4, &l.lo, 2);
  }
};
static_assert(sizeof(BuddyBlock) == 16);

namespace vexaalloc {
// The tables of the heap's common paths, in one object so that one address serves them all.
// By class k and side (0 right, 1 left): the step from a block to its buddy and the class and
// flags (in use clear) the buddy has when the two can merge. A class-0 block is never a left
// buddy (classes 0 and 1 are never split), and the top class has no parent: their entries
// never match. By class: the physical size. By request: the class (as kFineClass).
struct HeapTables {
  uint64_t size[256];
  int64_t offset[2 * 256];
  uint16_t expect[2 * 256];
  FineClasses fine;
  constexpr HeapTables() : size{}, offset{}, expect{}, fine{} {
    const uint64_t* sizes = kSizeTable.Sizes();
    const unsigned count = kSizeTable.Count();
    for (unsigned k = 0; k < 256; ++k) {
      size[k] = k < count ? sizes[k] : 0;
      const bool parent = k + 1 < count;
      offset[2 * k] = parent ? -static_cast<int64_t>(sizes[k + 1]) : 0;
      expect[2 * k] = parent ? static_cast<uint16_t>(k + 1) : 0xFFFF;
      offset[2 * k + 1] = k < count ? static_cast<int64_t>(sizes[k]) : 0;
      expect[2 * k + 1] = k >= 1 && k < count ? static_cast<uint16_t>(k - 1) : 0xFFFF;
    }
  }
};
inline constexpr HeapTables kHeapTables{};
}  // namespace vexaalloc

class BuddyHeap {
 public:
  static constexpr unsigned kListCount = 254;

  // pool: where root chunks come from and go back to (the process's pool when null).
  BuddyHeap(uint64_t initialReserve, uint64_t smallestRoot, uint64_t largestRoot,
            HydraGlobalPool* pool = nullptr);
  // A heap with every list empty, made by the compiler (for the thread slot's placeholder,
  // which is never asked to grow).
  struct Empty {};
  constexpr explicit BuddyHeap(Empty) : fSmallestRoot(0), fLargestRoot(0), fPool(nullptr) {}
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
    const uint8_t c = vexaalloc::kHeapTables.fine(r);
    if (BuddyBlock* x = TryPop(c)) return x;
    return AllocateClass(c);
  }
  // The common allocation of class c: the class's own list has a block, which comes off it in
  // use. Null in every other case (AllocateClass then), and also when the stale mark is set
  // and the trim would lower the limit. It makes no call, so that a caller whose other cases
  // are tail calls saves no registers.
  BuddyBlock* TryPop(unsigned c) {
    // The stale mark without a branch of its own (a pop that empties a list sets it, so it
    // comes and goes at random): when the list below the limit is used, the search's trim
    // would only clear the mark, which the pop does; otherwise the long way trims.
    BuddyBlock* x = fHeads[c];
    if (__builtin_expect((x == nullptr) | TrimDue(), 0)) return nullptr;
    // Its links are not reset: the caller writes the allocation header over them.
    Unhead(x, c, /*staleBefore=*/false);
    x->SetInUse(true);
    fBytesInUse += vexaalloc::kHeapTables.size[c];
    return x;
  }
  // AllocateBlock for the class c of a request of at most 41328 bytes.
  BuddyBlock* AllocateClass(unsigned c) {
    // TrimIfStale with the stale mark (as good as random here) folded into a rarely taken
    // test, as in TryPop: when the list below the limit is used, the trim would only clear it.
    if (__builtin_expect(TrimDue(), 0)) TrimListLimit();
    fStale = false;
    if (BuddyBlock* x = fHeads[c]) {
      Unhead(x, c);
      x->SetInUse(true);
      fBytesInUse += vexaalloc::kHeapTables.size[c];
      return x;
    }
    // The common case of a split: the next class up has a block, whose left part serves (what
    // SplitFromLarger would find first). A used list lies below the limit.
    if (c >= 1) {
      if (BuddyBlock* z = fHeads[c + 1]) return SplitLeftFrom(z, c);
    }
    return SplitOrGrow(static_cast<uint8_t>(c));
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
    if (BuddyBlock* m = FreeFirst(x, meta)) FreeRest(x, m);
  }
  // FreeBlock's common case, which makes no call: the buddy is live or split further, so x
  // goes to the front of its list, and the answer is null. Otherwise nothing is on a list yet
  // and FreeRest(x, answer) finishes the free: the answer is the buddy when the two merge,
  // x itself when it is a whole root.
  BuddyBlock* FreeFirst(BuddyBlock* x, uint32_t meta) {
    const unsigned k = (meta >> 8) & 0xFF;
    fBytesInUse -= vexaalloc::kHeapTables.size[k];
    // One test for both whole roots and merges' other half (which side a block is on is as
    // good as random).
    if (__builtin_expect((meta & (uint32_t{BuddyBlock::kRoot} << 16 | 0xFF000000u)) ==
                             uint32_t{BuddyBlock::kRoot} << 16,
                         0))
      return x;
    // BuddyOf, with the side read off the left count's place in meta.
    const unsigned i = k * 2 + 1 - (meta < (uint32_t{1} << 24));
    auto* b = reinterpret_cast<BuddyBlock*>(x->bytes + vexaalloc::kHeapTables.offset[i]);
    if (__builtin_expect((b->ClassAndFlags() & 0x1FF) == vexaalloc::kHeapTables.expect[i], 0))
      return b;
    PushDetachedFlat(x, k);
    return nullptr;
  }
  // m: FreeFirst's answer for x, not null.
  void FreeRest(BuddyBlock* x, BuddyBlock* m);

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
  BuddyBlock* SplitOrGrow(uint8_t c);
  // z: the head of list c + 1 (c at least 1), whose left part of class c is handed out.
  BuddyBlock* SplitLeftFrom(BuddyBlock* z, unsigned c);
  // Takes x, the head of list c, off its list. Without a branch on whether x was alone: then
  // prev and next are x itself, and the unlinking writes x's own links.
  // staleBefore: the stale mark as it stands before the pop.
  void Unhead(BuddyBlock* x, unsigned c) { Unhead(x, c, fStale); }
  void Unhead(BuddyBlock* x, unsigned c, bool staleBefore) {
    BuddyBlock* prev = x->Prev();
    BuddyBlock* next = x->Next();
    const bool alone = prev == x;
    // A conditional move, not a branch.
    BuddyBlock* head = prev;
    if (alone) head = nullptr;
    fHeads[c] = head;
    fStale = staleBefore | alone;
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
    *expect = vexaalloc::kHeapTables.expect[i];
    return reinterpret_cast<BuddyBlock*>(x->bytes + vexaalloc::kHeapTables.offset[i]);
  }
  // x, on no list, goes to the front of list k (alone when it was empty: linked to itself).
  void PushDetached(BuddyBlock* x, unsigned k) {
    BuddyBlock* h = fHeads[k];
    fHeads[k] = x;
    if (__builtin_expect(h != nullptr, 1)) {
      // The successor's link goes into x as it was read.
      const BuddyBlock::Link afterLink = h->NextLink();
      const BuddyBlock::Link xLink = BuddyBlock::Link::To(x);
      x->SetNext(afterLink);
      x->SetPrev(h);
      afterLink.Block()->SetPrev(xLink);
      h->SetNext(xLink);
      return;
    }
    x->LinkToSelf();
    // An empty list became used: the stale mark goes and the limit covers it.
    MarkListUsed(k);
  }
  // PushDetached without a branch on whether the list was empty, which on the free's common
  // path is as good as random: an empty list's front is x itself, x's own next link being
  // written first so that it reads back as its successor.
  void PushDetachedFlat(BuddyBlock* x, unsigned k) {
    BuddyBlock* h = fHeads[k];
    fHeads[k] = x;
    const bool empty = h == nullptr;
    BuddyBlock* front = empty ? x : h;
    const BuddyBlock::Link xLink = BuddyBlock::Link::To(x);
    x->SetNext(xLink);
    const BuddyBlock::Link afterLink = front->NextLink();
    x->SetNext(afterLink);
    x->SetPrev(front);
    afterLink.Block()->SetPrev(xLink);
    front->SetNext(xLink);
    // MarkListUsed when the list was empty; a used list already lies below the limit.
    fStale = fStale & !empty;
    if (__builtin_expect(fListLimit <= k, 0)) fListLimit = static_cast<uint8_t>(k + 1);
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
  void MarkListUsed(unsigned c) {
    fStale = false;
    const auto limit = static_cast<uint8_t>(c + 1);  // c is at most 253
    if (fListLimit < limit) fListLimit = limit;
  }
  void TrimListLimit();
  void TrimIfStale() {
    if (fStale) TrimListLimit();
  }
  // Whether TrimIfStale would do more than clear the mark: the mark is set and the list just
  // below the limit is empty. Every list at or above the limit is empty (list 0 too when the
  // limit is 0).
  bool TrimDue() const {
    const unsigned limit = fListLimit;
    return fStale & (fHeads[limit - (limit != 0)] == nullptr);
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
