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
  bool InUse() const { return bytes[14] & kInUse; }
  bool Root() const { return bytes[14] & kRoot; }
  void SetInUse(bool on) { bytes[14] = on ? (bytes[14] | kInUse) : (bytes[14] & ~kInUse); }
  uint8_t LeftCount() const { return bytes[15]; }
  void SetLeftCount(uint8_t n) { bytes[15] = n; }

  BuddyBlock* Next() const { return Unpack(0); }
  BuddyBlock* Prev() const { return Unpack(6); }
  void SetNext(BuddyBlock* b) { Pack(0, b); }
  void SetPrev(BuddyBlock* b) { Pack(6, b); }
  void LinkToSelf() {
    SetNext(this);
    SetPrev(this);
  }
  bool Alone() const { return Next() == this; }
  uint8_t* Usable() { return bytes + 16; }

  void Init(uint8_t cls, bool root);

 private:
  BuddyBlock* Unpack(unsigned at) const {
    uint32_t hi;
    uint16_t lo;
    std::memcpy(&hi, bytes + at, 4);
    std::memcpy(&lo, bytes + at + 4, 2);
    return reinterpret_cast<BuddyBlock*>((static_cast<uintptr_t>(hi) << 16) | lo);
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

class BuddyHeap {
 public:
  static constexpr unsigned kListCount = 254;

  // pool: where root chunks come from and go back to (the process's pool when null).
  BuddyHeap(uint64_t initialReserve, uint64_t smallestRoot, uint64_t largestRoot,
            HydraGlobalPool* pool = nullptr);
  ~BuddyHeap() = default;
  BuddyHeap(const BuddyHeap&) = delete;
  BuddyHeap& operator=(const BuddyHeap&) = delete;

  // r: a request rounded up to a multiple of 4, at most 41328.
  BuddyBlock* AllocateBlock(uint64_t r);
  // The caller has cleared the block's in-use flag.
  void FreeBlock(BuddyBlock* x);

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
  BuddyBlock* TakeBlock(uint8_t c);
  BuddyBlock* SplitFromLarger(uint8_t a);
  bool Grow(uint8_t c);
  void Coalesce(BuddyBlock* x);
  void Merge(BuddyBlock* x, BuddyBlock* b);
  void ReturnRoot(BuddyBlock* x);
  BuddyBlock* PopFree(uint8_t c);
  void MarkListUsed(uint8_t c);
  void TrimListLimit();
  void TrimIfStale() {
    if (fStale) TrimListLimit();
  }

  // List operations on the list of the block's own class.
  void PushFront(BuddyBlock* x);
  void PushBack(BuddyBlock* x);
  // Returns true when x was alone on its list.
  bool Remove(BuddyBlock* x);
  static void Unlink(BuddyBlock* x);
  static void InsertAfter(BuddyBlock* x, BuddyBlock* a);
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
