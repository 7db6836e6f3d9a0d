#include "vexaalloc/BuddyHeap.h"

#include "vexaalloc/GlobalPool.h"
#include "vexaalloc/HydraAllocator.h"

using vexaalloc::kSizeTable;

namespace {
inline BuddyBlock* At(BuddyBlock* b, int64_t offset) {
  return reinterpret_cast<BuddyBlock*>(reinterpret_cast<uint8_t*>(b) + offset);
}
inline int64_t Phys(uint8_t cls) { return static_cast<int64_t>(kSizeTable.PhysicalSize(cls)); }
}  // namespace

BuddyHeap::BuddyHeap(uint64_t initialReserve, uint64_t smallestRoot, uint64_t largestRoot,
                     HydraGlobalPool* pool)
    : fPool(pool) {
  fSmallestRoot = kSizeTable.CeilingIndex(smallestRoot >= 16 ? smallestRoot - 16 : 0);
  fLargestRoot = kSizeTable.FloorIndex(largestRoot >= 16 ? largestRoot - 16 : 0);
  if (fSmallestRoot == SizeTable::kNoClass || fSmallestRoot > fLargestRoot)
    fSmallestRoot = fLargestRoot;
  while (fBytesReserved < initialReserve)
    if (!Grow(0)) break;
}

HydraGlobalPool& BuddyHeap::Pool() const { return fPool ? *fPool : HydraAllocator::GlobalPool(); }

unsigned BuddyHeap::ListLength(uint8_t cls) const {
  BuddyBlock* h = fHeads[cls];
  if (!h) return 0;
  unsigned n = 1;
  for (BuddyBlock* b = h->Prev(); b != h; b = b->Prev()) ++n;
  return n;
}

// ---- lists ----

BuddyBlock* BuddyHeap::PopFree(uint8_t c) {
  BuddyBlock* h = fHeads[c];
  if (h) Unhead(h, c);
  return h;
}

// x, a new root on no list, is handed out after every block already in its list.
void BuddyHeap::PushBack(BuddyBlock* x) {
  const uint8_t c = x->Class();
  BuddyBlock* h = fHeads[c];
  if (!h) {
    x->LinkToSelf();
    fHeads[c] = x;
    MarkListUsed(c);
    return;
  }
  BuddyBlock* after = h->Next();
  x->SetPrev(h);
  x->SetNext(after);
  after->SetPrev(x);
  h->SetNext(x);
}

void BuddyHeap::TrimListLimit() {
  fStale = false;
  while (fListLimit > 0 && !fHeads[fListLimit - 1]) --fListLimit;
}

// ---- splitting ----

// Makes x (class k) its left part of class k-1 and returns the new right part of class k-2,
// on no list yet.
BuddyBlock* BuddyHeap::SplitOff(BuddyBlock* x) {
  const uint8_t k = x->Class();
  x->SetClass(static_cast<uint8_t>(k - 1));
  x->SetLeftCount(static_cast<uint8_t>(x->LeftCount() + 1));
  BuddyBlock* y = At(x, Phys(static_cast<uint8_t>(k - 1)));
  y->InitKeepLinks(static_cast<uint8_t>(k - 2), false);
  return y;
}

BuddyBlock* BuddyHeap::SplitKeepLeft(BuddyBlock* x) {
  BuddyBlock* y = SplitOff(x);
  PushDetached(y, y->Class());
  return x;
}

BuddyBlock* BuddyHeap::SplitKeepRight(BuddyBlock* x) {
  BuddyBlock* y = SplitOff(x);
  PushDetached(x, x->Class());
  return y;
}

BuddyBlock* BuddyHeap::TakeBlock(uint8_t c) {
  TrimIfStale();
  if (c >= fListLimit) return nullptr;
  if (BuddyBlock* x = PopFree(c)) return x;
  return SplitFromLarger(c);
}

BuddyBlock* BuddyHeap::SplitFromLarger(uint8_t a) {
  TrimIfStale();
  if (a + 1 >= fListLimit) return nullptr;
  if (a >= 1) {
    if (BuddyBlock* x = PopFree(static_cast<uint8_t>(a + 1))) return SplitKeepLeft(x);
  }
  TrimIfStale();
  if (a + 2 < fListLimit) {
    if (BuddyBlock* x = PopFree(static_cast<uint8_t>(a + 2))) return SplitKeepRight(x);
  }
  if (a >= 1) {
    BuddyBlock* x = TakeBlock(static_cast<uint8_t>(a + 1));
    return x ? SplitKeepLeft(x) : nullptr;
  }
  if (BuddyBlock* x = TakeBlock(2)) return SplitKeepRight(x);
  return TakeBlock(1);  // a whole class-1 block serves a class-0 request
}

bool BuddyHeap::Grow(uint8_t c) {
  const uint8_t lo = c > fSmallestRoot ? c : fSmallestRoot;
  for (int i = fLargestRoot; i >= lo; --i) {
    const auto cls = static_cast<uint8_t>(i);
    PoolChunk* chunk = Pool().GetChunk(kSizeTable.PhysicalSize(cls) + 16);
    if (!chunk) continue;
    std::memset(chunk->Usable(), 0, 16);
    auto* root = reinterpret_cast<BuddyBlock*>(chunk->Usable() + 16);
    root->InitKeepLinks(cls, true);
    PushBack(root);
    fBytesReserved += kSizeTable.LogicalSize(cls);
    return true;
  }
  return false;
}

// In one pass over z's header.
BuddyBlock* BuddyHeap::SplitLeftFrom(BuddyBlock* z, unsigned c) {
  Unhead(z, c + 1);
  BuddyBlock* y = At(z, Phys(static_cast<uint8_t>(c)));
  y->InitKeepLinks(static_cast<uint8_t>(c - 1), false);
  // One class down, left count one up, in use.
  uint32_t meta;
  std::memcpy(&meta, z->bytes + 12, 4);
  constexpr uint32_t kInUseBit = uint32_t{BuddyBlock::kInUse} << 16;
  meta = (meta + (uint32_t{1} << 24) - (uint32_t{1} << 8)) | kInUseBit;
  std::memcpy(z->bytes + 12, &meta, 4);
  PushDetachedFlat(y, c - 1);
  fBytesInUse += kSizeTable.PhysicalSize(static_cast<uint8_t>(c));
  return z;
}

// The caller has trimmed the list limit if it was stale, and found list c empty (or c at or
// above the limit).
BuddyBlock* BuddyHeap::AllocateBlockSlow(uint8_t c) {
  if (c == SizeTable::kNoClass) return nullptr;
  TrimIfStale();
  if (c < fListLimit) {
    if (BuddyBlock* x = PopFree(c)) {
      x->SetInUse(true);
      fBytesInUse += kSizeTable.PhysicalSize(c);
      return x;
    }
    if (c >= 1 && c + 1 < fListLimit) {
      if (BuddyBlock* z = fHeads[c + 1]) return SplitLeftFrom(z, c);
    }
  }
  return SplitOrGrow(c);
}

// The limit is trimmed, list c is empty and so is list c + 1 when c is at least 1.
BuddyBlock* BuddyHeap::SplitOrGrow(uint8_t c) {
  if (c > fLargestRoot) return nullptr;
  BuddyBlock* x = c < fListLimit ? SplitFromLarger(c) : nullptr;
  if (!x) {
    if (!Grow(c)) return nullptr;
    x = TakeBlock(c);
    if (!x) return nullptr;
  }
  x->SetInUse(true);
  fBytesInUse += kSizeTable.PhysicalSize(x->Class());
  return x;
}

// ---- freeing ----

void BuddyHeap::FreeRest(BuddyBlock* x, BuddyBlock* m) {
  if (m == x)
    Coalesce(x);  // a whole root
  else
    Merge(x, m);
}

// x is free and on no list: merge with its buddy for as long as the buddy is free and whole,
// then the result goes to the front of its list, or back to the pool when it is a whole root.
void BuddyHeap::Coalesce(BuddyBlock* x) {
  if (WholeRoot(x)) {
    ReturnRoot(x);
    return;
  }
  unsigned expect;
  BuddyBlock* b = BuddyOf(x, &expect);
  if ((b->ClassAndFlags() & 0x1FF) != expect) {
    PushDetached(x, x->Class());
    return;
  }
  Merge(x, b);
}

void BuddyHeap::Merge(BuddyBlock* x, BuddyBlock* b) {
  // Bytes 12-15: reserved, class, flags, left count. The merged block is the left buddy's with
  // its class one up and its left count one down.
  uint32_t xMeta;
  std::memcpy(&xMeta, x->bytes + 12, 4);
  uint32_t bMeta;
  std::memcpy(&bMeta, b->bytes + 12, 4);
  constexpr uint32_t kUp = (uint32_t{1} << 8) - (uint32_t{1} << 24);
  constexpr uint32_t kRootBit = uint32_t{BuddyBlock::kRoot} << 16;
  for (;;) {
    // b leaves its list (class (bMeta >> 8) & 0xFF).
    const unsigned bc = (bMeta >> 8) & 0xFF;
    // Without branches (whether b is alone, and whether it is the head, come at random): alone,
    // b's neighbours are b itself, whose links the unlinking then writes, and the list's head
    // goes to null through the mask.
    BuddyBlock* prev = b->Prev();
    BuddyBlock* next = b->Next();
    const bool alone = prev == b;
    uintptr_t head = reinterpret_cast<uintptr_t>(fHeads[bc]);
    uint64_t isHead = head == reinterpret_cast<uintptr_t>(b) ? ~uint64_t{0} : 0;
    uint64_t keep = alone ? 0 : ~uint64_t{0};
    asm("" : "+r"(isHead), "+r"(keep));
    head = ((head & ~isHead) | (reinterpret_cast<uintptr_t>(prev) & isHead)) & keep;
    fHeads[bc] = reinterpret_cast<BuddyBlock*>(head);
    fStale = fStale | alone;
    prev->SetNext(next);
    next->SetPrev(prev);
    // The merged block starts at the left buddy: x when its left count is not 0. Which side x
    // lies on is as good as random, so the choice is made with a mask, which the empty asm
    // keeps the compiler from turning back into a branch.
    uint64_t keepX = (xMeta >> 24) != 0 ? ~uint64_t{0} : 0;
    asm("" : "+r"(keepX));
    x = reinterpret_cast<BuddyBlock*>((reinterpret_cast<uintptr_t>(x) & keepX) |
                                      (reinterpret_cast<uintptr_t>(b) & ~keepX));
    xMeta =
        ((xMeta & static_cast<uint32_t>(keepX)) | (bMeta & ~static_cast<uint32_t>(keepX))) + kUp;
    const unsigned k = (xMeta >> 8) & 0xFF;
    const unsigned leftCount = xMeta >> 24;
    // A whole root again (root flag, left count 0).
    if ((xMeta & (kRootBit | 0xFF000000u)) == kRootBit) {
      std::memcpy(x->bytes + 12, &xMeta, 4);
      ReturnRoot(x);
      return;
    }
    unsigned expect;
    b = BuddyOf(x, k, leftCount, &expect);
    std::memcpy(&bMeta, b->bytes + 12, 4);
    if (((bMeta >> 8) & 0x1FF) != expect) {
      std::memcpy(x->bytes + 12, &xMeta, 4);
      PushDetachedFlat(x, k);
      return;
    }
  }
}

void BuddyHeap::ReturnRoot(BuddyBlock* x) {
  fBytesReserved -= kSizeTable.LogicalSize(x->Class());
  auto* chunk = reinterpret_cast<PoolChunk*>(reinterpret_cast<uint8_t*>(x) - 32);
  Pool().ReleaseChunk(chunk);
}
