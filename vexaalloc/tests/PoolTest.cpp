#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// Given back to the system: a standard chunk's range stays mapped (a pool pop may still read
// it) but holds no resident page and is no longer the library's; any other mapping is gone.
void ExpectGivenBack(const PoolChunk* c, uint64_t bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(c);
  if (bytes != MappingSize(kPoolChunkSize)) {
    EXPECT_FALSE(PageMapped(p));
    return;
  }
  for (uint64_t off = 0; off < bytes; off += 4096) {
    EXPECT_TRUE(PageMapped(p + off));
    EXPECT_FALSE(PageResident(p + off));
  }
  EXPECT_FALSE(vexaalloc::InOurMapping(reinterpret_cast<uintptr_t>(p)));
}

TEST(PageChunks, MappingSizes) {
  ASSERT_EQ(sysconf(_SC_PAGESIZE), 4096);
  EXPECT_EQ(MappingSize(kPoolChunkSize), 53248u);
  EXPECT_EQ(MappingSize(kPoolChunkSize + 1), 57344u);
  EXPECT_EQ(MappingSize(0), 4096u);
  EXPECT_EQ(MappingSize(4080), 4096u);
  EXPECT_EQ(MappingSize(4081), 8192u);
  EXPECT_EQ(MappingSize(UINT64_MAX), 0u);
  EXPECT_EQ(MappingSize(UINT64_MAX - 16 - 4095), UINT64_MAX - 4095);
  EXPECT_EQ(MappingSize(UINT64_MAX - 16 - 4094), 0u);
  EXPECT_EQ(AllocatePages(UINT64_MAX), nullptr);
  EXPECT_EQ(AllocatePages(uint64_t{1} << 60), nullptr);  // more than the address space
}

TEST(PageChunks, MapAndUnmapWhole) {
  vexaalloc::FlushPageCache();
  PoolChunk* c = AllocatePages(kPoolChunkSize + 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 4096, 0u);
  EXPECT_EQ(c->link, nullptr);
  EXPECT_EQ(c->size, kPoolChunkSize + 1);
  for (uint64_t off = 0; off < 57344; off += 4096)
    EXPECT_TRUE(PageMapped(reinterpret_cast<uint8_t*>(c) + off));
  std::memset(c->Usable(), 0xA5, kPoolChunkSize + 1);  // the whole usable area is writable
  FreePages(c);
  // Kept for reuse until the cache lets it go: then the whole mapping goes.
  EXPECT_EQ(vexaalloc::PageCacheBytes(), 57344u);
  vexaalloc::FlushPageCache();
  EXPECT_EQ(vexaalloc::PageCacheBytes(), 0u);
  EXPECT_FALSE(PageMapped(c));
  EXPECT_FALSE(PageMapped(reinterpret_cast<uint8_t*>(c) + 53248));
  FreePages(nullptr);
}

// A released mapping comes back for the next request of its size in pages (with a fresh
// header), never for another size.
TEST(PageCache, ReleasedMappingsAreReusedBySize) {
  struct Case {
    uint64_t n, samePages, otherPages;
  };
  for (Case c : {Case{kPoolChunkSize, 100 + 53248 - 4096 - 16, kPoolChunkSize + 1},
                 Case{kPoolChunkSize + 1, kPoolChunkSize + 4096, kPoolChunkSize + 4097},
                 Case{0, 4080, 4081}, Case{255 * 4096 - 16, 254 * 4096 - 15, 255 * 4096}}) {
    SCOPED_TRACE(c.n);
    vexaalloc::FlushPageCache();
    PoolChunk* a = AllocatePages(c.n);
    ASSERT_NE(a, nullptr);
    a->link = reinterpret_cast<PoolChunk*>(a);
    FreePages(a);
    EXPECT_TRUE(PageMapped(a));
    EXPECT_EQ(vexaalloc::PageCacheBytes(), MappingSize(c.n));
    PoolChunk* other = AllocatePages(c.otherPages);
    EXPECT_NE(other, a);
    PoolChunk* again = AllocatePages(c.samePages);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->link, nullptr);
    EXPECT_EQ(again->size, c.samePages);
    EXPECT_EQ(vexaalloc::PageCacheBytes(), 0u);
    FreePages(other);
    FreePages(again);
    vexaalloc::FlushPageCache();
    ExpectGivenBack(a, MappingSize(c.n));
  }
}

// A standard chunk's range that went back to the system stays readable (zeros), and the next
// standard chunk that the caches cannot serve takes it again before a fresh mapping; no other
// size ever gets it.
TEST(PageCache, StandardRangesStayReadableAndComeBackFirst) {
  vexaalloc::FlushPageCache();
  PoolChunk* a = AllocatePages(kPoolChunkSize);
  ASSERT_NE(a, nullptr);
  std::memset(a->Usable(), 0xA5, kPoolChunkSize);
  a->link = a;
  FreePages(a);
  vexaalloc::FlushPageCache();
  ExpectGivenBack(a, 53248);
  EXPECT_EQ(vexaalloc::PageCacheBytes(), 0u);
  const auto* bytes = reinterpret_cast<const volatile uint8_t*>(a);
  for (uint64_t off = 0; off < 53248; off += 509) EXPECT_EQ(bytes[off], 0);
  PoolChunk* odd = AllocatePages(kPoolChunkSize + 1);
  PoolChunk* small = AllocatePages(kPoolChunkSize - 4096);
  EXPECT_NE(odd, a);
  EXPECT_NE(small, a);
  PoolChunk* again = AllocatePages(kPoolChunkSize);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->link, nullptr);
  EXPECT_EQ(again->size, kPoolChunkSize);
  EXPECT_TRUE(vexaalloc::InOurMapping(reinterpret_cast<uintptr_t>(again) + 53247));
  std::memset(again->Usable(), 0x5A, kPoolChunkSize);
  FreePages(odd);
  FreePages(small);
  FreePages(again);
  vexaalloc::FlushPageCache();
  ExpectGivenBack(odd, 57344);
  ExpectGivenBack(small, 49152);
  ExpectGivenBack(again, 53248);
}

// Past its bound the cache gives mappings back at once, and mappings of more than its largest
// size are never kept.
TEST(PageCache, WhatIsOverTheBoundGoesBackAtOnce) {
  vexaalloc::FlushPageCache();
  const uint64_t n = 64 * 4096 - 16;  // 64 pages
  const uint64_t bound = vexaalloc::kLocalPageCacheBytes + vexaalloc::kPageCacheBytes;
  std::vector<PoolChunk*> chunks;
  for (uint64_t held = 0; held < bound + 8 * MappingSize(n); held += MappingSize(n))
    chunks.push_back(AllocatePages(n));
  for (PoolChunk* c : chunks) FreePages(c);
  // A decay round (a pool thread of an earlier test, or one falling due on a release) may have
  // given back a little of what lies above the keep level.
  const uint64_t held = vexaalloc::PageCacheBytes();
  EXPECT_LE(held, bound);
  EXPECT_GT(held, bound - (bound - vexaalloc::kPageCacheKeepBytes) / 4);
  size_t mapped = 0;
  for (PoolChunk* c : chunks) mapped += PageMapped(c) ? 1 : 0;
  EXPECT_EQ(mapped * MappingSize(n), held);
  // The first ones were kept; those that came after the cache was full were unmapped.
  EXPECT_TRUE(PageMapped(chunks.front()));
  EXPECT_FALSE(PageMapped(chunks.back()));

  PoolChunk* huge = AllocatePages(vexaalloc::kMaxCachedPages * 4096);
  ASSERT_NE(huge, nullptr);
  FreePages(huge);
  EXPECT_FALSE(PageMapped(huge));
  vexaalloc::FlushPageCache();
  for (PoolChunk* c : chunks) EXPECT_FALSE(PageMapped(c));
}

// What stays unused in the shared part above the keep level goes back an eighth per round; a
// round counts only what was there all through the time since the round before, and nothing at
// or below the keep level goes.
TEST(PageCache, WhatStaysUnusedDecays) {
  // Only this test's own rounds: a slow loop of releases or a pool thread left by an earlier
  // test would otherwise run one in between.
  vexaalloc::HoldPageCacheDecay(true);
  vexaalloc::FlushPageCache();
  const uint64_t n = 64 * 4096 - 16;  // 64 pages
  const uint64_t size = MappingSize(n);
  const uint64_t keep = vexaalloc::kPageCacheKeepBytes;
  const uint64_t local = vexaalloc::kLocalPageCacheBytes;
  // Up to the keep level: rounds give nothing back.
  std::vector<PoolChunk*> chunks;
  const uint64_t upToKeep = (local + keep) / size;
  for (uint64_t held = 0; held < local + keep + (uint64_t{16} << 20); held += size)
    chunks.push_back(AllocatePages(n));
  for (uint64_t i = 0; i < upToKeep; ++i) FreePages(chunks[i]);
  const uint64_t atKeep = vexaalloc::PageCacheBytes();
  EXPECT_EQ(atKeep, upToKeep * size);
  vexaalloc::DecayPageCache(true);
  EXPECT_EQ(vexaalloc::DecayPageCache(true), 0u);
  EXPECT_EQ(vexaalloc::PageCacheBytes(), atKeep);

  // 16 MiB more: the first round after they came counts only what was there before them.
  for (uint64_t i = upToKeep; i < chunks.size(); ++i) FreePages(chunks[i]);
  EXPECT_EQ(vexaalloc::DecayPageCache(true), 0u);
  uint64_t before = vexaalloc::PageCacheBytes();
  EXPECT_GT(before, local + keep);
  // Then each round gives back about an eighth of the excess, down to the keep level.
  for (int round = 0; round < 100 && before > local + keep; ++round) {
    const uint64_t given = vexaalloc::DecayPageCache(true);
    const uint64_t after = vexaalloc::PageCacheBytes();
    EXPECT_EQ(before - after, given);
    EXPECT_LE(given, (before - local - keep) / 8 + size);
    EXPECT_GE(after, local + keep);
    before = after;
  }
  EXPECT_LT(before, local + keep + 8 * size);

  // A mapping taken between two rounds lowers what the next round may count as unused.
  std::vector<PoolChunk*> more;
  for (int i = 0; i < 64; ++i) more.push_back(AllocatePages(n));  // the own part, then shared
  vexaalloc::DecayPageCache(true);
  for (PoolChunk* c : more) FreePages(c);
  vexaalloc::DecayPageCache(true);
  for (int i = 0; i < 64; ++i) more[i] = AllocatePages(n);
  EXPECT_EQ(vexaalloc::DecayPageCache(true), 0u);
  for (PoolChunk* c : more) FreePages(c);
  vexaalloc::FlushPageCache();
  vexaalloc::HoldPageCacheDecay(false);
}

// What a thread keeps for itself, standard chunks included, passes to the shared part when it
// ends.
TEST(PageCache, AThreadsOwnMappingsAreSharedWhenItEnds) {
  vexaalloc::FlushPageCache();
  PoolChunk* odd = nullptr;
  PoolChunk* standard = nullptr;
  std::mutex m;
  std::condition_variable cv;
  int stage = 0;
  std::thread t([&] {
    odd = AllocatePages(kPoolChunkSize + 1);
    standard = AllocatePages(kPoolChunkSize);
    FreePages(odd);
    FreePages(standard);
    std::unique_lock<std::mutex> l(m);
    stage = 1;
    cv.notify_all();
    cv.wait(l, [&] { return stage == 2; });
  });
  {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return stage == 1; });
  }
  PoolChunk* s = AllocatePages(kPoolChunkSize);
  EXPECT_NE(s, standard);  // still the other thread's own
  PoolChunk* o = AllocatePages(kPoolChunkSize + 1);
  EXPECT_NE(o, odd);
  FreePages(o);
  FreePages(s);
  vexaalloc::FlushPageCache();
  {
    std::lock_guard<std::mutex> l(m);
    stage = 2;
    cv.notify_all();
  }
  t.join();
  EXPECT_TRUE(PageMapped(odd));
  EXPECT_TRUE(PageMapped(standard));
  EXPECT_EQ(AllocatePages(kPoolChunkSize + 1), odd);
  EXPECT_EQ(AllocatePages(kPoolChunkSize), standard);
  FreePages(odd);
  FreePages(standard);
  vexaalloc::FlushPageCache();
}

TEST(PageRecord, TheLibrarysOwnPagesAreKnown) {
  PoolChunk* c = AllocatePages(kPoolChunkSize + 1);
  ASSERT_NE(c, nullptr);
  const auto base = reinterpret_cast<uintptr_t>(c);
  for (uintptr_t a = base; a < base + 57344; a += 4096) EXPECT_TRUE(vexaalloc::InOurMapping(a));
  EXPECT_TRUE(vexaalloc::InOurMapping(base + 57343));
  std::vector<uint8_t> heap(100);
  int local = 0;
  EXPECT_FALSE(vexaalloc::InOurMapping(reinterpret_cast<uintptr_t>(heap.data())));
  EXPECT_FALSE(vexaalloc::InOurMapping(reinterpret_cast<uintptr_t>(&local)));
  EXPECT_FALSE(vexaalloc::InOurMapping(uintptr_t{1} << 47));
  FreePages(c);
  EXPECT_TRUE(vexaalloc::InOurMapping(base));  // kept for reuse: still mapped, still ours
  vexaalloc::FlushPageCache();
  EXPECT_FALSE(vexaalloc::InOurMapping(base));
}

TEST(PageRecord, BytesBeforeAPointer) {
  PoolChunk* c = AllocatePages(kPoolChunkSize);
  auto* inside = reinterpret_cast<uint8_t*>(c) + 4096;
  // Three pages of which the first is given back: the bytes before the second are not
  // readable, those before the third are as far back as the second's start.
  void* three = mmap(nullptr, 3 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(three, MAP_FAILED);
  auto* second = static_cast<uint8_t*>(three) + 4096;
  auto* third = second + 4096;
  ASSERT_EQ(munmap(three, 4096), 0);
  std::vector<uint8_t> heap(64);
  struct Case {
    const void* p;
    uint64_t count;
    bool readable;
  };
  for (Case k : {Case{inside, 16, true}, Case{inside, 64, true}, Case{inside, 4096, true},
                 Case{second, 16, false}, Case{second + 16, 16, true}, Case{second + 16, 17, false},
                 Case{heap.data() + 32, 16, true}, Case{second, 0, true}, Case{second, 65, false},
                 Case{third, 65, true}, Case{third, 4096, true}, Case{third + 8, 4104, true},
                 Case{third, 4097, false}, Case{third + 4096, 8192, true},
                 Case{third + 4096, 8193, false}, Case{reinterpret_cast<void*>(8), 16, false}}) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(k.p));
    SCOPED_TRACE(k.count);
    EXPECT_EQ(CanAccessPrecedingBytes(k.p, k.count), k.readable);
  }
  munmap(second, 2 * 4096);
  FreePages(c);
}

TEST(GlobalPool, ChunksInAndOut) {
  HydraGlobalPool pool;
  EXPECT_EQ(pool.Count(), 256);
  EXPECT_FALSE(pool.ThreadStarted());

  PoolChunk* small = pool.GetChunk(100);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->size, kPoolChunkSize);
  EXPECT_EQ(pool.Count(), 255);

  PoolChunk* odd = pool.GetChunk(kPoolChunkSize + 1);  // never from or to the pool
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->size, kPoolChunkSize + 1);
  EXPECT_EQ(pool.Count(), 255);
  pool.ReleaseChunk(odd);
  EXPECT_EQ(pool.Count(), 255);
  vexaalloc::FlushPageCache();
  EXPECT_FALSE(PageMapped(odd));

  pool.ReleaseChunk(small);
  EXPECT_EQ(pool.Count(), 256);
  pool.ReleaseChunk(nullptr);
  EXPECT_EQ(pool.Count(), 256);

  // No upper bound on release; the pool thread trims.
  std::vector<PoolChunk*> extra;
  for (int i = 0; i < 30; ++i) pool.ReleaseChunk(AllocatePages(kPoolChunkSize));
  EXPECT_EQ(pool.Count(), 286);

  // Drain the stack: every chunk comes out once, then GetChunk maps fresh standard chunks.
  std::vector<PoolChunk*> all;
  while (PoolChunk* c = pool.PopChunk()) all.push_back(c);
  EXPECT_EQ(all.size(), 286u);
  EXPECT_EQ(pool.Count(), 0);
  PoolChunk* fresh = pool.GetChunk(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->size, kPoolChunkSize);
  EXPECT_EQ(pool.Count(), 0);
  all.push_back(fresh);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  for (PoolChunk* c : all) pool.ReleaseChunk(c);
  EXPECT_EQ(pool.Count(), 287);
}

// Chunks that another thread gave back are taken before any untouched chunk, each once, and the
// count follows every pop, however they are moved between the threads' parts of the stack.
TEST(GlobalPool, ChunksGivenBackByAnotherThreadComeFirst) {
  HydraGlobalPool pool;
  std::vector<PoolChunk*> given;
  std::thread([&] {
    for (int i = 0; i < 20; ++i) given.push_back(pool.GetChunk(kPoolChunkSize));
    for (PoolChunk* c : given) pool.ReleaseChunk(c);
  }).join();
  ASSERT_EQ(pool.Count(), 256);
  std::vector<PoolChunk*> taken;
  for (int i = 0; i < 20; ++i) {
    taken.push_back(pool.PopChunk());
    EXPECT_EQ(pool.Count(), 255 - i);
  }
  std::sort(given.begin(), given.end());
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, given);
  PoolChunk* untouched = pool.PopChunk();
  ASSERT_NE(untouched, nullptr);
  EXPECT_FALSE(std::binary_search(given.begin(), given.end(), untouched));
  EXPECT_EQ(pool.Count(), 235);
  pool.ReleaseChunk(untouched);
  for (PoolChunk* c : taken) pool.ReleaseChunk(c);
  EXPECT_EQ(pool.Count(), 256);
}

// The first chunks cost no resident page until they are taken, and a taken one only the pages
// its user writes; a chunk given back comes out again before any untouched one.
TEST(GlobalPool, FirstChunksStayUntouchedUntilTaken) {
  auto pool = std::make_unique<HydraGlobalPool>();
  PoolChunk* first = pool->PopChunk();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->link, nullptr);
  EXPECT_EQ(first->size, kPoolChunkSize);
  EXPECT_EQ(pool->Count(), 255);
  EXPECT_FALSE(PageResident(reinterpret_cast<uint8_t*>(first) + 4096));
  PoolChunk* second = pool->PopChunk();
  ASSERT_NE(second, nullptr);
  auto* third = reinterpret_cast<uint8_t*>(second) + 53248;
  EXPECT_EQ(reinterpret_cast<uint8_t*>(second) - reinterpret_cast<uint8_t*>(first), 53248);
  // The chunks behind it are still untouched.
  for (int i = 0; i < 254; i += 50) EXPECT_FALSE(PageResident(third + i * 53248));
  pool->ReleaseChunk(first);
  EXPECT_EQ(pool->PopChunk(), first);
  EXPECT_EQ(pool->Count(), 254);
  pool->ReleaseChunk(first);
  pool->ReleaseChunk(second);
  // The untouched rest goes back to the system with the pool, not through the page cache.
  ASSERT_TRUE(vexaalloc::InOurMapping(reinterpret_cast<uintptr_t>(third)));
  pool.reset();
  EXPECT_FALSE(vexaalloc::InOurMapping(reinterpret_cast<uintptr_t>(third)));
  EXPECT_FALSE(PageMapped(third + 100 * 53248));
  vexaalloc::FlushPageCache();
}

TEST(PoolThread, BalanceRounds) {
  HydraGlobalPool pool;
  HydraGlobalPoolThread& t = pool.Thread();
  struct Case {
    int64_t before, after;
  };
  for (Case c : {Case{250, 256}, Case{280, 275}, Case{256, 256}, Case{275, 275}, Case{0, 256}}) {
    SCOPED_TRACE(c.before);
    while (pool.Count() > c.before) FreePages(pool.PopChunk());
    while (pool.Count() < c.before) pool.ReleaseChunk(AllocatePages(kPoolChunkSize));
    t.BalancePool();
    EXPECT_EQ(pool.Count(), c.after);
  }
}

// A refill takes a standard mapping that the page cache kept (its pages are resident) onto a
// shard, and maps the rest fresh under every chunk that has been used: pops take the used and
// kept chunks first, then the fresh ones, of which only the header's page has been written.
TEST(PoolThread, RefillsPutFreshChunksUnderUsedOnes) {
  auto pool = std::make_unique<HydraGlobalPool>();
  vexaalloc::FlushPageCache();
  std::vector<PoolChunk*> out;
  while (PoolChunk* c = pool->PopChunk()) out.push_back(c);
  ASSERT_EQ(out.size(), 256u);
  ASSERT_EQ(pool->Count(), 0);
  PoolChunk* kept = AllocatePages(kPoolChunkSize);
  ASSERT_NE(kept, nullptr);
  std::memset(kept->Usable(), 0xA5, kPoolChunkSize);
  FreePages(kept);  // into this thread's page cache
  PoolChunk* used = out.back();
  out.pop_back();
  std::memset(used->Usable(), 0x5A, kPoolChunkSize);

  pool->Thread().BalancePool();  // this thread does the pool thread's round
  EXPECT_EQ(pool->Count(), 256);
  EXPECT_EQ(vexaalloc::PageCacheBytes(), 0u);
  pool->ReleaseChunk(used);
  EXPECT_EQ(pool->Count(), 257);

  std::vector<PoolChunk*> first{pool->PopChunk(), pool->PopChunk()};
  std::sort(first.begin(), first.end());
  std::vector<PoolChunk*> expected{used, kept};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(first, expected);
  EXPECT_EQ(kept->size, kPoolChunkSize);
  std::vector<PoolChunk*> fresh;
  while (PoolChunk* c = pool->PopChunk()) fresh.push_back(c);
  EXPECT_EQ(fresh.size(), 255u);
  EXPECT_EQ(pool->Count(), 0);
  for (PoolChunk* c : fresh) {
    EXPECT_EQ(c->size, kPoolChunkSize);
    EXPECT_TRUE(std::find(expected.begin(), expected.end(), c) == expected.end());
    EXPECT_FALSE(PageResident(reinterpret_cast<uint8_t*>(c) + 4096));
  }
  for (PoolChunk* c : out) pool->ReleaseChunk(c);
  for (PoolChunk* c : first) pool->ReleaseChunk(c);
  for (PoolChunk* c : fresh) pool->ReleaseChunk(c);
  EXPECT_EQ(pool->Count(), 512);
  pool.reset();
  vexaalloc::FlushPageCache();
}

}  // namespace
