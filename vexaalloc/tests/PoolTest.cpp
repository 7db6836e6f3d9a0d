#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "vexaalloc/GlobalPool.h"

namespace {

bool PageMapped(const void* p) {
  unsigned char v;
  void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{4095});
  return mincore(page, 4096, &v) == 0;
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
  PoolChunk* c = AllocatePages(kPoolChunkSize + 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 4096, 0u);
  EXPECT_EQ(c->link, nullptr);
  EXPECT_EQ(c->size, kPoolChunkSize + 1);
  for (uint64_t off = 0; off < 57344; off += 4096)
    EXPECT_TRUE(PageMapped(reinterpret_cast<uint8_t*>(c) + off));
  std::memset(c->Usable(), 0xA5, kPoolChunkSize + 1);  // the whole usable area is writable
  FreePages(c);
  EXPECT_FALSE(PageMapped(c));
  EXPECT_FALSE(PageMapped(reinterpret_cast<uint8_t*>(c) + 53248));
  FreePages(nullptr);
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

}  // namespace
