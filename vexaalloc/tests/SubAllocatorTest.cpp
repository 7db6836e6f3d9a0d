#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "vexaalloc/BuddySystemSubAllocator.h"
#include "vexaalloc/GlobalPool.h"
#include "vexaalloc/PageLayer.h"

namespace {

bool PageMapped(const void* p) {
  unsigned char v;
  void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{4095});
  return mincore(page, 4096, &v) == 0;
}

bool PageResident(const void* p) {
  unsigned char v = 0;
  void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{4095});
  return mincore(page, 4096, &v) == 0 && (v & 1) != 0;
}

uint32_t TagOf(const void* p) {
  uint32_t tag;
  std::memcpy(&tag, static_cast<const uint8_t*>(p) - 8, 4);
  return tag;
}

class SubAllocatorTest : public ::testing::Test {
 protected:
  HydraGlobalPool pool;
  BuddySystemSubAllocator* sub = new BuddySystemSubAllocator(&pool);
  void TearDown() override {
    EXPECT_TRUE(sub->AllowDestruction());
    delete sub;
    EXPECT_EQ(pool.Count(), 256);
  }
};

TEST_F(SubAllocatorTest, SmallBlocks) {
  void* a = sub->Allocate(0);
  void* b = sub->Allocate(1);
  ASSERT_TRUE(a && b);
  for (void* p : {a, b}) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(TagOf(p), kBuddyBlockTag);
    EXPECT_EQ(*reinterpret_cast<BuddySystemSubAllocator**>(static_cast<uint8_t*>(p) - 16), sub);
    EXPECT_EQ(BuddySystemSubAllocator::UsableSize(p), 16u);
    EXPECT_TRUE(BuddySystemSubAllocator::Recognise(p));
  }
  EXPECT_FALSE(sub->AllowDestruction());
  EXPECT_EQ(sub->Heap().BytesInUse(), 64u);
  sub->Deallocate(a);
  sub->Deallocate(b);
  EXPECT_EQ(sub->Heap().BytesReserved(), 0u);
}

TEST_F(SubAllocatorTest, BuddyAndLargeBoundaries) {
  void* top = sub->Allocate(41328);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(TagOf(top), kBuddyBlockTag);
  EXPECT_EQ(BuddySystemSubAllocator::UsableSize(top), 41328u);
  EXPECT_EQ(pool.Count(), 255);

  void* large = sub->Allocate(41329);  // a large block in a standard chunk from the pool
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(TagOf(large), kLargeBlockTag);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 4096, 32u);
  EXPECT_EQ(BuddySystemSubAllocator::UsableSize(large), 53216u);
  EXPECT_EQ(pool.Count(), 254);
  EXPECT_EQ(sub->LargeBlockCount(), 1);
  std::memset(large, 0x5A, 53216);

  void* odd = sub->Allocate(53217);  // rounds to 53220: a chunk of its own, outside the pool
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(BuddySystemSubAllocator::UsableSize(odd), 53220u);
  EXPECT_EQ(pool.Count(), 254);
  std::memset(odd, 0x5A, 53220);

  // Large blocks go back to the page layer, never to the pool; it keeps the mapping for the
  // next one of its size, and gives it back to the system once the cache lets it go.
  sub->Deallocate(large);
  EXPECT_EQ(pool.Count(), 254);
  sub->Deallocate(odd);
  EXPECT_EQ(sub->LargeBlockCount(), 0);
  void* again = sub->Allocate(53220);
  EXPECT_EQ(again, odd);
  sub->Deallocate(again);
  vexaalloc::FlushPageCache();
  // The standard chunk's range stays reserved for the next standard chunk, without its pages.
  EXPECT_FALSE(PageResident(large));
  EXPECT_FALSE(vexaalloc::InOurMapping(reinterpret_cast<uintptr_t>(large)));
  EXPECT_FALSE(PageMapped(odd));
  sub->Deallocate(top);
  // (TearDown expects 256: the large block's standard chunk was unmapped; put one back.)
  pool.ReleaseChunk(AllocatePages(kPoolChunkSize));
}

TEST_F(SubAllocatorTest, ImpossibleRequestsFail) {
  for (uint64_t n :
       {UINT64_MAX, UINT64_MAX - 3, UINT64_MAX - 31, kMaxRequest + 1, uint64_t{1} << 61}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(sub->Allocate(n), nullptr);
    EXPECT_EQ(BuddySystemSubAllocator::RequestedToActualSize(n), n > kMaxRequest ? 0u : n);
  }
  EXPECT_EQ(sub->LargeBlockCount(), 0);
}

TEST_F(SubAllocatorTest, RequestedToActualSize) {
  struct Case {
    uint64_t n, actual;
  };
  for (Case c : {Case{0, 16}, Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{20, 32},
                 Case{41328, 41328}, Case{41329, 41332}, Case{53217, 53220}}) {
    EXPECT_EQ(BuddySystemSubAllocator::RequestedToActualSize(c.n), c.actual) << c.n;
  }
}

TEST_F(SubAllocatorTest, ReallocateGrowsInPlaceOrMoves) {
  auto* p = static_cast<uint8_t*>(sub->Allocate(20));
  for (int i = 0; i < 20; ++i) p[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(sub->Reallocate(p, 32), p);  // class 1 holds 32
  EXPECT_EQ(sub->Reallocate(p, 4), p);   // blocks never shrink
  auto* q = static_cast<uint8_t*>(sub->Reallocate(p, 33));
  ASSERT_NE(q, p);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(q[i], i);
  // Into a large block and back: contents follow, a failed move leaves the old block alone.
  auto* big = static_cast<uint8_t*>(sub->Reallocate(q, 100000));
  ASSERT_NE(big, nullptr);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(big[i], i);
  EXPECT_EQ(sub->Reallocate(big, UINT64_MAX), nullptr);
  EXPECT_EQ(big[19], 19);
  sub->Deallocate(big);
}

TEST_F(SubAllocatorTest, ForeignPointersGoToTheRunTimeHeap) {
  // malloc'd blocks: not recognised, freed and reallocated by the run-time heap.
  auto* m = static_cast<char*>(std::malloc(40));
  std::strcpy(m, "run-time heap");
  EXPECT_FALSE(BuddySystemSubAllocator::Recognise(m));
  auto* m2 = static_cast<char*>(sub->Reallocate(m, 5000));
  ASSERT_NE(m2, nullptr);
  EXPECT_STREQ(m2, "run-time heap");
  EXPECT_FALSE(BuddySystemSubAllocator::Recognise(m2));
  sub->Deallocate(m2);  // the sanitizer's heap would report a leak or a bad free otherwise
  EXPECT_EQ(sub->Heap().BytesReserved(), 0u);

  // A block whose size word reads like the large tag but is not page-placed is still foreign.
  auto* fake = static_cast<uint8_t*>(std::aligned_alloc(4096, 8192));
  uint8_t* inner = fake + 64;
  const uint32_t tag = kLargeBlockTag;
  std::memcpy(inner - 8, &tag, 4);
  EXPECT_FALSE(BuddySystemSubAllocator::Recognise(inner));
  uint8_t* placed = fake + 4096 + 32;  // the same bytes where a large block's pointer sits
  std::memcpy(placed - 8, &tag, 4);
  EXPECT_TRUE(BuddySystemSubAllocator::Recognise(placed));
  std::free(fake);
}

TEST_F(SubAllocatorTest, RemoteFreesWaitForTheOwner) {
  void* p = sub->Allocate(100);
  void* keep = sub->Allocate(16);
  const uint64_t inUse = sub->Heap().BytesInUse();
  // Another thread frees with a sub-allocator of its own: the block goes to our remote stack.
  std::thread([&] {
    BuddySystemSubAllocator other(&pool);
    other.Deallocate(p);
    EXPECT_TRUE(other.AllowDestruction());
  }).join();
  EXPECT_EQ(sub->Heap().BytesInUse(), inUse);  // still counted until our next operation
  EXPECT_FALSE(sub->AllowDestruction());
  void* q = sub->Allocate(16);  // takes the remote frees back first
  const SizeTable& t = GetGlobalSizeTable();
  EXPECT_EQ(sub->Heap().BytesInUse(), inUse - t.PhysicalSize(t.CeilingIndex(100)) + 32);
  sub->Deallocate(q);
  // A large block freed remotely counts against AllowDestruction until consumed.
  void* large = sub->Allocate(100000);
  std::thread([&] {
    BuddySystemSubAllocator::FreeRemote(BuddySystemSubAllocator::Allocation::FromPointer(large));
  }).join();
  EXPECT_EQ(sub->LargeBlockCount(), 1);
  sub->Deallocate(keep);
  EXPECT_EQ(sub->LargeBlockCount(), 0);
  EXPECT_TRUE(sub->AllowDestruction());
}

}  // namespace

#include "vexaalloc/HydraAllocator.h"

namespace {

// Quitting is for good, so it runs in a child process.
TEST(HydraAllocatorDeathTest, QuittingKeepsFreedMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HydraAllocator& a = HydraAllocator::Instance();
        void* p = a.Allocate(100);
        void* q = a.Allocate(100);
        const uint64_t inUse = HydraDebugging::BytesInUseInOperatorNewPools();
        a.SetApplicationQuitting();
        if (!a.ApplicationQuitting()) std::_Exit(1);
        a.Deallocate(p);
        if (HydraDebugging::BytesInUseInOperatorNewPools() != inUse) std::_Exit(2);
        if (a.Reallocate(p, 0) != nullptr) std::_Exit(3);
        if (HydraDebugging::BytesInUseInOperatorNewPools() != inUse) std::_Exit(4);
        // A move still frees the old block: that free goes straight to the sub-allocator.
        void* r = a.Reallocate(q, 5000);
        if (!r || r == q) std::_Exit(5);
        const SizeTable& t = GetGlobalSizeTable();
        const uint64_t expect =
            inUse - t.PhysicalSize(t.CeilingIndex(100)) + t.PhysicalSize(t.CeilingIndex(5000));
        if (HydraDebugging::BytesInUseInOperatorNewPools() != expect) std::_Exit(6);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
