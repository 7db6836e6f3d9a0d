#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "vexaalloc/BuddyHeap.h"
#include "vexaalloc/GlobalPool.h"

namespace {

const SizeTable& T = GetGlobalSizeTable();

class BuddyHeapTest : public ::testing::Test {
 protected:
  HydraGlobalPool pool;
  BuddyHeap heap{0, 16000, 65536, &pool};

  static uint8_t* Addr(const void* p) { return static_cast<uint8_t*>(const_cast<void*>(p)); }
  // Blocks on the list of a class, in hand-out order.
  std::vector<uint8_t*> List(uint8_t cls) const {
    std::vector<uint8_t*> out;
    BuddyBlock* h = heap.ListHead(cls);
    if (!h) return out;
    BuddyBlock* b = h;
    do {
      out.push_back(Addr(b));
      b = b->Prev();
    } while (b != h);
    return out;
  }
  BuddyBlock* Alloc(uint64_t r) {
    BuddyBlock* b = heap.AllocateBlock(r);
    if (b) {
      EXPECT_TRUE(b->InUse());
    }
    return b;
  }
  void Free(BuddyBlock* b) {
    b->SetInUse(false);
    heap.FreeBlock(b);
  }
  // Every root is back in the pool (more than 256 when the heap once needed more).
  void ExpectEmpty(int64_t poolCount = 256) {
    EXPECT_EQ(heap.BytesReserved(), 0u);
    EXPECT_EQ(heap.BytesInUse(), 0u);
    EXPECT_EQ(pool.Count(), poolCount);
    for (unsigned c = 0; c < 20; ++c) EXPECT_EQ(heap.ListHead(c), nullptr) << c;
  }
};

TEST_F(BuddyHeapTest, RootClasses) {
  EXPECT_EQ(heap.SmallestRootClass(), 14);
  EXPECT_EQ(heap.LargestRootClass(), 15);
  EXPECT_EQ(heap.BytesReserved(), 0u);
  EXPECT_EQ(pool.Count(), 256);
  BuddyHeap inverted(0, 65536, 16000, &pool);  // smallest above largest: both become the largest
  EXPECT_EQ(inverted.SmallestRootClass(), inverted.LargestRootClass());
  BuddyHeap reserved(100000, 16000, 65536, &pool);
  EXPECT_EQ(reserved.BytesReserved(), 3 * 41328u);
  EXPECT_EQ(pool.Count(), 253);
  // (reserved never gives its roots back: its destructor leaves them; return them by hand)
  for (int i = 0; i < 3; ++i) {
    BuddyBlock* r = reserved.AllocateBlock(41328);
    ASSERT_NE(r, nullptr);
    r->SetInUse(false);
    reserved.FreeBlock(r);
  }
  EXPECT_EQ(pool.Count(), 256);
}

TEST_F(BuddyHeapTest, FirstSmallRequestAndFullMerge) {
  BuddyBlock* x = Alloc(16);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(pool.Count(), 255);
  uint8_t* chunk = Addr(x) - 25632;
  ASSERT_EQ(reinterpret_cast<uintptr_t>(chunk) % 4096, 0u);
  EXPECT_EQ(x->Usable(), chunk + 25648);
  EXPECT_EQ(x->Class(), 0);
  EXPECT_EQ(List(14), std::vector<uint8_t*>{chunk + 32});
  EXPECT_EQ(List(1), (std::vector<uint8_t*>{chunk + 25584, chunk + 25664}));
  for (uint8_t c = 2; c <= 11; ++c) EXPECT_EQ(List(c).size(), 1u) << int(c);
  for (uint8_t c : {0, 12, 13, 15}) EXPECT_TRUE(List(c).empty()) << int(c);
  EXPECT_EQ(heap.ListLimit(), 16);  // list 15 is empty, but no search has trimmed since
  EXPECT_EQ(heap.BytesReserved(), 41328u);
  EXPECT_EQ(heap.BytesInUse(), 32u);
  // The 16 bytes in front of the root are zero.
  for (int i = 16; i < 32; ++i) EXPECT_EQ(chunk[i], 0) << i;

  Free(x);
  ExpectEmpty();
}

// The free-list links as the header's bytes hold them: next link at 0 (address bits 16-47) and 4
// (bits 0-15), previous link at 6 and 10, class at 13; read here byte by byte, apart from the
// heap's own accessors.
TEST_F(BuddyHeapTest, LinksSitInTheHeaderBytes) {
  BuddyBlock* x = Alloc(16);
  ASSERT_NE(x, nullptr);
  uint8_t* chunk = Addr(x) - 25632;
  auto link = [](const uint8_t* h, int at) {
    uint32_t hi;
    uint16_t lo;
    std::memcpy(&hi, h + at, 4);
    std::memcpy(&lo, h + at + 4, 2);
    return reinterpret_cast<uint8_t*>(uint64_t{hi} << 16 | lo);
  };
  // List 1 holds two blocks, each linked both ways to the other.
  uint8_t* a = chunk + 25584;
  uint8_t* b = chunk + 25664;
  for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    EXPECT_EQ(link(from, 0), to);
    EXPECT_EQ(link(from, 6), to);
    EXPECT_EQ(from[13], 1);
  }
  // List 14 holds one block, linked to itself.
  uint8_t* r = chunk + 32;
  EXPECT_EQ(link(r, 0), r);
  EXPECT_EQ(link(r, 6), r);
  EXPECT_EQ(r[13], 14);
  // A block pushed to the front of list 1 goes between the head and the head's next.
  BuddyBlock* y = Alloc(20);  // class 1: takes the head
  ASSERT_EQ(Addr(y), a);
  EXPECT_EQ(link(b, 0), b);
  EXPECT_EQ(link(b, 6), b);
  Free(y);
  EXPECT_EQ(List(1), (std::vector<uint8_t*>{a, b}));
  EXPECT_EQ(link(a, 0), b);
  EXPECT_EQ(link(a, 6), b);
  EXPECT_EQ(link(b, 0), a);
  EXPECT_EQ(link(b, 6), a);
  Free(x);
  ExpectEmpty();
}

TEST_F(BuddyHeapTest, WholeRoot) {
  BuddyBlock* x = Alloc(41328);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(x->Usable()) % 4096, 48u);
  EXPECT_EQ(x->Class(), 15);
  EXPECT_TRUE(x->Root());
  EXPECT_EQ(heap.BytesInUse(), 41344u);
  EXPECT_EQ(heap.AllocateBlock(41332), nullptr);  // beyond the largest root
  Free(x);
  ExpectEmpty();
}

TEST_F(BuddyHeapTest, RightBuddyWaitsForLeft) {
  // A class-2 request splits a class-4 block into 3 (left, listed) and 2 (right, ours)...
  BuddyBlock* first = Alloc(16);  // shape the heap as in the first-request case
  BuddyBlock* left = Alloc(32);   // class 1 at chunk + 25584: left buddy of the class-0 block
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Class(), 1);
  EXPECT_EQ(Addr(first) - Addr(left), 48);
  EXPECT_GT(left->LeftCount(), 0);
  EXPECT_EQ(first->LeftCount(), 0);

  // Right buddy freed while its left is live: it goes to the front of its list.
  Free(first);
  EXPECT_EQ(heap.ListHead(0), first);
  EXPECT_EQ(heap.BytesInUse(), 48u);
  // Left buddy freed: the two merge and the merge runs all the way up.
  Free(left);
  ExpectEmpty();
}

TEST_F(BuddyHeapTest, LeftBuddyOfSplitNeighbourDoesNotMerge) {
  BuddyBlock* x13 = Alloc(T.LogicalSize(13));  // right part of the root: chunk + 25584
  uint8_t* chunk = Addr(x13) - 25584;
  BuddyBlock* y12 = Alloc(T.LogicalSize(12));  // right part of the class-14 left: chunk + 15824
  ASSERT_EQ(Addr(y12), chunk + 15824);
  BuddyBlock* a = Alloc(T.LogicalSize(13));  // the class-13 left part at chunk + 32
  ASSERT_EQ(Addr(a), chunk + 32);
  EXPECT_GT(a->LeftCount(), 0);
  Free(y12);  // right buddy of a live left: waits on its list
  EXPECT_EQ(heap.ListHead(12), y12);
  BuddyBlock* s11 = Alloc(T.LogicalSize(11));  // splits y12's block
  ASSERT_EQ(s11, y12);
  EXPECT_EQ(s11->Class(), 11);
  Free(a);  // its right neighbour now reads class 11, not 12: no merge
  EXPECT_EQ(heap.ListHead(13), a);
  EXPECT_EQ(a->Class(), 13);
  Free(s11);  // merges with its class-10 right part, then with a, up to class 14
  EXPECT_EQ(heap.ListHead(14), a);
  EXPECT_EQ(a->Class(), 14);
  Free(x13);
  ExpectEmpty();
}

TEST_F(BuddyHeapTest, ClassOneServesClassZeroWhenNothingLargerIsFree) {
  BuddyBlock* first = Alloc(16);
  std::vector<BuddyBlock*> held{first};
  // Take every free block of class 2 and up, each through a request of its own class.
  for (int c = 15; c >= 2; --c) {
    while (heap.ListHead(static_cast<uint8_t>(c))) {
      BuddyBlock* b = Alloc(T.LogicalSize(static_cast<uint8_t>(c)));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Class(), c);
      held.push_back(b);
    }
  }
  held.push_back(Alloc(32));  // one of the two class-1 blocks
  EXPECT_EQ(pool.Count(), 255);
  const uint64_t before = heap.BytesInUse();
  BuddyBlock* z = Alloc(16);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->Class(), 1);
  EXPECT_EQ(heap.BytesInUse(), before + 48);
  EXPECT_EQ(pool.Count(), 255);  // no new root was needed
  held.push_back(z);
  for (BuddyBlock* b : held) Free(b);
  ExpectEmpty();
}

TEST_F(BuddyHeapTest, StaleMarkAndListLimit) {
  BuddyBlock* x = Alloc(16);
  EXPECT_EQ(heap.ListLimit(), 16);
  EXPECT_FALSE(heap.Stale());
  // Taking the only class-14 block empties its list: the mark is set, the limit stays.
  BuddyBlock* y = Alloc(T.LogicalSize(14));
  EXPECT_EQ(y->Class(), 14);
  EXPECT_TRUE(heap.Stale());
  EXPECT_EQ(heap.ListLimit(), 16);
  // The next search trims the limit down to the highest non-empty list (11).
  BuddyBlock* z = Alloc(T.LogicalSize(11));
  EXPECT_EQ(z->Class(), 11);
  EXPECT_LE(heap.ListLimit(), 12);
  Free(z);
  Free(y);
  Free(x);
  ExpectEmpty();
}

// Random allocations and frees of every class: blocks never overlap, contents survive, and
// everything merges back into whole chunks that return to the pool.
TEST_F(BuddyHeapTest, RandomWorkloadMergesBack) {
  std::mt19937_64 rng(12345);
  struct Live {
    BuddyBlock* b;
    uint64_t size;
    uint8_t fill;
  };
  std::vector<Live> live;
  int64_t peakRoots = 0;
  std::map<uint8_t*, uint8_t*> ranges;  // start -> end of every live block
  auto check = [&](const Live& l) {
    const uint8_t* u = l.b->Usable();
    for (uint64_t i = 0; i < l.size; i += 61) ASSERT_EQ(u[i], l.fill);
    ASSERT_EQ(u[l.size - 1], l.fill);
  };
  for (int step = 0; step < 40000; ++step) {
    const bool alloc = live.empty() || (rng() % 100) < (step < 20000 ? 60 : 35);
    if (alloc) {
      const uint64_t r = (rng() % 4 == 0 ? rng() % 41329 : rng() % 600) & ~uint64_t{3};
      BuddyBlock* b = Alloc(r);
      ASSERT_NE(b, nullptr);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
      const uint64_t size = T.LogicalSize(b->Class());
      ASSERT_GE(size, r);
      uint8_t* s = Addr(b);
      uint8_t* e = s + T.PhysicalSize(b->Class());
      auto next = ranges.lower_bound(s);
      if (next != ranges.end()) {
        ASSERT_LE(e, next->first);
      }
      if (next != ranges.begin()) {
        ASSERT_LE(std::prev(next)->second, s);
      }
      ranges[s] = e;
      const uint8_t fill = static_cast<uint8_t>(rng());
      std::memset(b->Usable(), fill, size);
      live.push_back({b, size, fill});
      peakRoots = std::max<int64_t>(peakRoots, static_cast<int64_t>(heap.BytesReserved() / 41328));
    } else {
      const size_t i = rng() % live.size();
      check(live[i]);
      ranges.erase(Addr(live[i].b));
      Free(live[i].b);
      live[i] = live.back();
      live.pop_back();
    }
    uint64_t inUse = 0;
    if (step % 997 == 0) {
      for (const Live& l : live) inUse += T.PhysicalSize(l.b->Class());
      ASSERT_EQ(heap.BytesInUse(), inUse);
    }
  }
  for (const Live& l : live) {
    check(l);
    Free(l.b);
  }
  // Past 256 roots the pool ran dry and fresh chunks were mapped; all come back to it.
  EXPECT_GT(peakRoots, 256);
  ExpectEmpty(peakRoots);
}

}  // namespace

// ---- the heap against a plain model of its rules ----

namespace model {

// The heap's rules kept as simply as they can be said: every block is an (chunk, offset) pair
// with its header in a map, every free list a deque in hand-out order (head first). The real
// heap, with its packed links and its short ways for the common cases, must agree with it on
// every block it hands out and on every list after every step.
struct Blk {
  unsigned cls;
  bool inUse;
  bool root;
  unsigned leftCount;
};
using Addr = uint64_t;  // chunk index << 32 | offset in the chunk

class Heap {
 public:
  explicit Heap(std::vector<unsigned> poolIds) : fPool(std::move(poolIds)) {}

  std::map<Addr, Blk> hdr;
  std::deque<Addr> lists[BuddyHeap::kListCount];
  unsigned limit = 0;
  bool stale = false;
  uint64_t reserved = 0, inUse = 0;

  std::optional<Addr> Allocate(uint64_t r) {
    const unsigned c = T.CeilingIndex(r);
    if (stale) Trim();
    std::optional<Addr> x;
    if (c < limit) {
      x = PopFree(c);
      if (!x) x = SplitFromLarger(c);
    }
    if (!x) {
      if (!Grow(c)) return std::nullopt;
      x = TakeBlock(c);
      if (!x) return std::nullopt;
    }
    hdr.at(*x).inUse = true;
    inUse += T.PhysicalSize(static_cast<uint8_t>(hdr.at(*x).cls));
    return x;
  }
  void Free(Addr x) {
    Blk& b = hdr.at(x);
    b.inUse = false;
    inUse -= T.PhysicalSize(static_cast<uint8_t>(b.cls));
    Coalesce(x);
  }
  std::vector<unsigned> released;  // chunks given back, in order

 private:
  static uint64_t Phys(unsigned c) { return T.PhysicalSize(static_cast<uint8_t>(c)); }
  void Trim() {
    stale = false;
    while (limit > 0 && lists[limit - 1].empty()) --limit;
  }
  void MarkUsed(unsigned c) {
    stale = false;
    if (limit < c + 1) limit = c + 1;
  }
  std::optional<Addr> PopFree(unsigned c) {
    if (lists[c].empty()) return std::nullopt;
    const Addr x = lists[c].front();
    lists[c].pop_front();
    if (lists[c].empty()) stale = true;
    return x;
  }
  void PushFront(Addr x) {
    const unsigned c = hdr.at(x).cls;
    lists[c].push_front(x);
    if (lists[c].size() == 1) MarkUsed(c);
  }
  bool Remove(Addr x) {
    auto& l = lists[hdr.at(x).cls];
    l.erase(std::find(l.begin(), l.end(), x));
    return l.empty();
  }
  Addr SplitOff(Addr x) {
    Blk& b = hdr.at(x);
    const unsigned k = b.cls;
    b.cls = k - 1;
    b.leftCount += 1;
    const Addr y = x + Phys(k - 1);
    hdr[y] = Blk{k - 2, false, false, 0};
    return y;
  }
  Addr KeepLeft(Addr x) {
    PushFront(SplitOff(x));
    return x;
  }
  Addr KeepRight(Addr x) {
    const Addr y = SplitOff(x);
    PushFront(x);
    return y;
  }
  std::optional<Addr> TakeBlock(unsigned c) {
    if (stale) Trim();
    if (c >= limit) return std::nullopt;
    if (auto x = PopFree(c)) return x;
    return SplitFromLarger(c);
  }
  std::optional<Addr> SplitFromLarger(unsigned a) {
    if (stale) Trim();
    if (a + 1 >= limit) return std::nullopt;
    if (a >= 1)
      if (auto x = PopFree(a + 1)) return KeepLeft(*x);
    if (stale) Trim();
    if (a + 2 < limit)
      if (auto x = PopFree(a + 2)) return KeepRight(*x);
    if (a >= 1) {
      auto x = TakeBlock(a + 1);
      if (!x) return std::nullopt;
      return KeepLeft(*x);
    }
    if (auto x = TakeBlock(2)) return KeepRight(*x);
    return TakeBlock(1);
  }
  bool Grow(unsigned c) {
    const unsigned lo = std::max(c, 14u);
    for (unsigned i = 15; i >= lo; --i) {
      if (fPool.empty()) return false;
      const Addr root = (Addr{fPool.back()} << 32) | 32;
      fPool.pop_back();
      hdr[root] = Blk{i, false, true, 0};
      auto& l = lists[i];
      l.push_back(root);
      if (l.size() == 1) MarkUsed(i);
      reserved += Phys(i) - 16;
      return true;
    }
    return false;
  }
  void Coalesce(Addr x) {
    const Blk b = hdr.at(x);
    Addr buddy;
    if (b.leftCount > 0) {
      buddy = x + Phys(b.cls);
    } else if (b.root) {
      reserved -= Phys(b.cls) - 16;
      released.push_back(static_cast<unsigned>(x >> 32));
      fPool.push_back(static_cast<unsigned>(x >> 32));
      hdr.erase(x);
      return;
    } else {
      buddy = x - Phys(b.cls + 1);
    }
    const Blk& o = hdr.at(buddy);
    const unsigned want = b.leftCount > 0 ? b.cls - 1 : b.cls + 1;
    if (!o.inUse && o.cls == want) {
      if (Remove(buddy)) stale = true;
      const Addr left = b.leftCount > 0 ? x : buddy;
      const Addr right = left == x ? buddy : x;
      hdr.at(left).leftCount -= 1;
      hdr.at(left).cls += 1;
      hdr.erase(right);
      Coalesce(left);
    } else {
      PushFront(x);
    }
  }
  std::vector<unsigned> fPool;  // chunk ids, top of the stack last
};

}  // namespace model

TEST(BuddyHeapModel, EveryStepMatchesThePlainRules) {
  HydraGlobalPool pool;
  // The pool's chunks get ids in stack order, so that both heaps take the same chunk next.
  std::vector<PoolChunk*> chunks;
  while (PoolChunk* c = pool.PopChunk()) chunks.push_back(c);
  std::vector<unsigned> ids;
  for (size_t i = chunks.size(); i-- > 0;) {
    pool.ReleaseChunk(chunks[i]);
    ids.push_back(static_cast<unsigned>(i));
  }
  std::map<uint8_t*, unsigned> idOf;
  for (size_t i = 0; i < chunks.size(); ++i) idOf[reinterpret_cast<uint8_t*>(chunks[i])] = i;
  auto toModel = [&](const void* p) -> model::Addr {
    auto* a = static_cast<const uint8_t*>(p);
    auto it = std::prev(idOf.upper_bound(const_cast<uint8_t*>(a)));
    return (model::Addr{it->second} << 32) | static_cast<uint64_t>(a - it->first);
  };

  BuddyHeap heap(0, 16000, 65536, &pool);
  model::Heap ref(ids);
  auto sameState = [&](int step) {
    ASSERT_EQ(heap.BytesReserved(), ref.reserved) << step;
    ASSERT_EQ(heap.BytesInUse(), ref.inUse) << step;
    ASSERT_EQ(heap.ListLimit(), ref.limit) << step;
    ASSERT_EQ(heap.Stale(), ref.stale) << step;
    for (unsigned c = 0; c < 17; ++c) {
      std::vector<model::Addr> real;
      if (BuddyBlock* h = heap.ListHead(static_cast<uint8_t>(c))) {
        BuddyBlock* b = h;
        do {
          real.push_back(toModel(b));
          ASSERT_EQ(b->Class(), c);
          ASSERT_FALSE(b->InUse());
          b = b->Prev();
        } while (b != h && real.size() <= ref.lists[c].size());
      }
      ASSERT_EQ(real, std::vector<model::Addr>(ref.lists[c].begin(), ref.lists[c].end()))
          << "class " << c << " step " << step;
    }
  };

  // Small requests mostly, some up to the largest root, a window of live blocks that grows
  // and shrinks (so whole roots go back and come again).
  std::mt19937_64 rng(4242);
  std::vector<std::pair<BuddyBlock*, model::Addr>> live;
  for (int step = 0; step < 20000; ++step) {
    const int phase = (step / 2500) % 2;
    const bool alloc = live.empty() || rng() % 100 < (phase == 0 ? 58u : 42u);
    if (alloc) {
      uint64_t r;
      switch (rng() % 8) {
        case 0: r = rng() % 41329; break;
        case 1: r = rng() % 8000; break;
        default: r = rng() % 1100; break;
      }
      r &= ~uint64_t{3};
      BuddyBlock* b = heap.AllocateBlock(r);
      const auto m = ref.Allocate(r);
      ASSERT_TRUE(b && m) << step;
      ASSERT_EQ(toModel(b), *m) << "request " << r << " step " << step;
      ASSERT_TRUE(b->InUse());
      // What a sub-allocator writes over the links of a live block.
      std::memset(b->bytes, 0xA5, 12);
      live.emplace_back(b, *m);
    } else {
      const size_t i = rng() % live.size();
      live[i].first->SetInUse(false);
      heap.FreeBlock(live[i].first);
      ref.Free(live[i].second);
      live[i] = live.back();
      live.pop_back();
    }
    if (step % 7 == 0 || live.size() < 3) sameState(step);
    if (HasFatalFailure()) return;
  }
  for (auto& [b, m] : live) {
    b->SetInUse(false);
    heap.FreeBlock(b);
    ref.Free(m);
  }
  sameState(-1);
  EXPECT_EQ(heap.BytesReserved(), 0u);
  EXPECT_GT(ref.released.size(), 2u);  // roots went back to the pool and came again
}
