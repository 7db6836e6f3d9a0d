#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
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
