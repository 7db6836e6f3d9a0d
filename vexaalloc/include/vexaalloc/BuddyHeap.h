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

  // Links are read with one 8-byte load each: bytes 0-7 hold the next link and the start of the
  // previous one, bytes 4-11 the end of the next link and the previous one.
  BuddyBlock* Next() const {
    uint64_t v;
    std::memcpy(&v, bytes, 8);
    return reinterpret_cast<BuddyBlock*>(((v << 16) & 0xFFFFFFFF0000ull) | ((v >> 32) & 0xFFFF));
  }
  BuddyBlock* Prev() const {
    uint64_t v;
    std::memcpy(&v, bytes + 4, 8);
    return reinterpret_cast<BuddyBlock*>((v & 0xFFFFFFFF0000ull) | (v >> 48));
  }
  // Both links with one 8-byte and one 4-byte store.
  void SetLinks(BuddyBlock* next, BuddyBlock* prev) {
    const auto n = reinterpret_cast<uintptr_t>(next);
    const auto p = reinterpret_cast<uintptr_t>(prev);
    const uint64_t low = ((n >> 16) & 0xFFFFFFFFull) | (n & 0xFFFF) << 32 | (p >> 16) << 48;
    const uint32_t high = static_cast<uint32_t>(((p >> 32) & 0xFFFF) | (p & 0xFFFF) << 16);
    std::memcpy(bytes, &low, 8);
    std::memcpy(bytes + 8, &high, 4);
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
  void Pack(unsigned at, BuddyBlock* b) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(b);
    const uint32_t hi = static_cast<uint32_t>(a >> 16);
    const uint16_t lo = static_cast<uint16_t>(a);
    std::memcpy(bytes + at, &hi, 4);
    std::memcpy(bytes + at + 4, &lo, 2);
  }
};
static_assert(sizeof(BuddyBlock) == 16);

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
  // class).
  BuddyBlock* AllocateBlock(uint64_t r) {
    const uint8_t c = __builtin_expect(r <= vexaalloc::kFineLimit, 1)
                          ? vexaalloc::kFineClass(r)
                          : vexaalloc::kSizeTable.CeilingIndex(r);
    if (__builtin_expect(fStale, 0)) TrimListLimit();
    // The common case: the class's own list has a block.
    if (__builtin_expect(c < fListLimit, 1)) {
      if (BuddyBlock* x = fHeads[c]) {
        // Its links are not reset: the caller writes the allocation header over them.
        Unhead(x, c);
        x->SetInUse(true);
        fBytesInUse += vexaalloc::kSizeTable.PhysicalSize(c);
        return x;
      }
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
    const BuddyBlock* b = BuddyOf(x, k, leftCount, &expect);
    if (__builtin_expect((b->ClassAndFlags() & 0x1FF) == expect, 0))
      Coalesce(x);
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
    fHeads[c] =
        reinterpret_cast<BuddyBlock*>(reinterpret_cast<uintptr_t>(prev) & (uintptr_t{0} - !alone));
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
  // class are picked with masks rather than branches.
  static BuddyBlock* BuddyOf(BuddyBlock* x, unsigned* expect) {
    return BuddyOf(x, x->Class(), x->LeftCount(), expect);
  }
  static BuddyBlock* BuddyOf(BuddyBlock* x, unsigned k, unsigned leftCount, unsigned* expect) {
    const uint64_t* sizes = vexaalloc::kSizeTable.Sizes();
    const uint64_t leftMask = uint64_t{0} - (leftCount != 0);
    const uint64_t toBuddy = (sizes[k] & leftMask) | ((uint64_t{0} - sizes[k + 1]) & ~leftMask);
    *expect = k + 1 - (2 & static_cast<unsigned>(leftMask));
    return reinterpret_cast<BuddyBlock*>(x->bytes + toBuddy);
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
  // Returns true when x was alone on its list.
  bool Remove(BuddyBlock* x);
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
