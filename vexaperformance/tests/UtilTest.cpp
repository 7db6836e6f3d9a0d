#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "FakeCpu.h"
#include "VexaPerformance/FloatUtils.h"
#include "levels/Status.h"
#include "probes/CpuProbes.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {
namespace {

using testing::FakeCpu;

// Allocation hooks that record what the library asks of them.
struct HookLog {
  std::vector<size_t> sizes;
  std::vector<void*> returned, freed;
  bool fail = false;
  char arena[4096];
  size_t offset = 0;  // raw address offset inside the arena for the next call
};
HookLog* g_log = nullptr;

void* LogAllocate(size_t n) {
  g_log->sizes.push_back(n);
  if (g_log->fail) return nullptr;
  void* p = g_log->arena + g_log->offset;
  g_log->returned.push_back(p);
  return p;
}
void LogFree(void* p) { g_log->freed.push_back(p); }

class AlignedAlloc : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_allocatorHooks;
    g_log = &log_;
    g_allocatorHooks.allocate = LogAllocate;
    g_allocatorHooks.free = LogFree;
  }
  void TearDown() override {
    g_allocatorHooks = saved_;
    g_log = nullptr;
  }
  AllocatorHooks saved_;
  HookLog log_;
};

TEST_F(AlignedAlloc, NonPositiveCountsNeverReachTheHook) {
  EXPECT_EQ(AlignedMalloc(0), nullptr);
  EXPECT_EQ(AlignedMalloc(-1), nullptr);
  EXPECT_EQ(AlignedMalloc(INT32_MIN), nullptr);
  EXPECT_TRUE(log_.sizes.empty());
  AlignedFree(nullptr);
  EXPECT_TRUE(log_.freed.empty());
}

TEST_F(AlignedAlloc, BlockPlacementForEveryRawOffset) {
  const int32_t n = 1000;
  for (size_t off = 0; off < 128; ++off) {
    log_.offset = off;
    char* block = static_cast<char*>(AlignedMalloc(n));
    ASSERT_NE(block, nullptr);
    char* raw = static_cast<char*>(log_.returned.back());
    EXPECT_EQ(log_.sizes.back(), size_t(n) + 72);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    EXPECT_GE(block - raw, 8);
    EXPECT_LE(block - raw, 71);
    EXPECT_LE(block + n, raw + n + 72);
    AlignedFree(block);
    EXPECT_EQ(log_.freed.back(), raw);
  }
}

TEST_F(AlignedAlloc, FailingHookGivesNull) {
  log_.fail = true;
  EXPECT_EQ(AlignedMalloc(16), nullptr);
  EXPECT_EQ(log_.sizes.back(), 88u);
}

TEST(AlignedAllocReal, RealHooksGiveUsableBlocks) {
  void* p = AlignedMalloc(1 << 20);
  ASSERT_NE(p, nullptr);
  std::memset(p, 0xAB, 1 << 20);
  AlignedFree(p);
}

TEST(FloatUtils, AlmostEqualRelative) {
  using FloatUtils::AlmostEqualRelative;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double a, b, r;
    bool expect;
  } rows[] = {
      {1.0, 1.0, 0.0, true},
      {1.0, 1.1, 0.05, false},
      {1.0, 1.05, 0.05, true},
      {-1.0, -1.05, 0.05, true},
      {1.0, -1.0, 0.5, false},
      {0.0, 0.0, 0.0, true},
      {-0.0, 0.0, 0.0, true},
      {nan, 1.0, 1.0, false},
      {1.0, nan, 1.0, false},
      {inf, inf, 1.0, false},
      {inf, 1.0, 0.5, false},  // an infinity is never close to a finite
                               // number
      {1.0, -inf, 0.5, false},
      {inf, -inf, 1.0, false},
      {1e308, -1e308, 0.5, false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(AlmostEqualRelative(row.a, row.b, row.r), row.expect)
        << row.a << " " << row.b << " " << row.r;
}

TEST(FloatUtils, ClearSignalingNANClearsBothUnits) {
  volatile double zero = 0.0;
  volatile double r = 1.0 / zero;
  volatile long double lz = 0.0L;
  volatile long double lr = 1.0L / lz;
  (void)r;
  (void)lr;
  ASSERT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  FloatUtils::ClearSignalingNAN();
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// Every one of the six flags goes, the denormal-operand flag included, in the SSE register and
// the x87 status word alike (fetestexcept does not report the denormal flag).
TEST(FloatUtils, ClearSignalingNANClearsEveryFlag) {
  struct Row {
    const char* what;
    void (*raise)();
  } rows[] = {
      {"denormal operand",
       [] {
         volatile float tiny = std::numeric_limits<float>::denorm_min(), one = 1.0f;
         volatile float r = tiny * one;
         volatile long double ltiny = std::numeric_limits<long double>::denorm_min();
         volatile long double lr = ltiny * 2.0L;
         (void)r;
         (void)lr;
       }},
      {"invalid, inexact and the rest", [] { std::feraiseexcept(FE_ALL_EXCEPT); }},
  };
  for (const auto& row : rows) {
    std::feclearexcept(FE_ALL_EXCEPT);
    SetMxcsr(GetMxcsr() & ~0x3Fu);
    row.raise();
    uint16_t before;
    __asm__ volatile("fnstsw %0" : "=m"(before));
    ASSERT_NE(GetMxcsr() & 0x3Fu, 0u) << row.what;
    ASSERT_NE(before & 0x3Fu, 0u) << row.what;
    FloatUtils::ClearSignalingNAN();
    uint16_t after;
    __asm__ volatile("fnstsw %0" : "=m"(after));
    EXPECT_EQ(GetMxcsr() & 0x3Fu, 0u) << row.what;
    EXPECT_EQ(after & 0x3Fu, 0u) << row.what;
  }
}

class CacheSize : public ::testing::Test {
 protected:
  void SetUp() override { ResetCacheSizeForTesting(); }
  void TearDown() override { ResetCacheSizeForTesting(); }
};

TEST_F(CacheSize, NullPointerCachesNothing) {
  EXPECT_EQ(GetCacheSize(nullptr), kStatusNullPointer);
  FakeCpu cpu;
  cpu.SetLeaf1(0, 0, 0, 4);
  cpu.Set(4, 0, {3 | (2u << 5), (7u << 22) | 63, 1023, 0});  // 8 ways, 64 B, 1024 sets
  int32_t size = -1;
  EXPECT_EQ(GetCacheSize(&size), kStatusOk);
  EXPECT_EQ(size, 512 * 1024);
}

TEST_F(CacheSize, Leaf4LargestDataOrUnifiedCache) {
  FakeCpu cpu;
  cpu.SetLeaf1(0, 0, 0, 4);
  cpu.Set(4, 0, {1, (7u << 22) | 63, 63, 0});                // L1d 32 KB
  cpu.Set(4, 1, {2, (15u << 22) | 63, 1023, 0});             // instruction, 1 MB: skipped
  cpu.Set(4, 2, {3, (3u << 22) | (1u << 12) | 63, 511, 0});  // unified, 2 partitions, 256 KB
  cpu.Set(4, 3, {0, 0, 0, 0});
  cpu.Set(4, 4, {3, (15u << 22) | 63, 65535, 0});  // after the end: not read
  int32_t size = 0;
  EXPECT_EQ(GetCacheSize(&size), kStatusOk);
  EXPECT_EQ(size, 256 * 1024);
  // Cached: a second call asks the processor nothing.
  const int before = cpu.queries();
  size = 0;
  EXPECT_EQ(GetCacheSize(&size), kStatusOk);
  EXPECT_EQ(size, 256 * 1024);
  EXPECT_EQ(cpu.queries(), before);
}

TEST_F(CacheSize, Leaf2DescriptorsAndFailures) {
  struct Row {
    const char* vendor;
    uint32_t maxLeaf;
    CpuidRegisters leaf2;
    int32_t status, size;
  } rows[] = {
      {"GenuineIntel", 2, {0x00490001u, 0, 0, 0x7D}, kStatusOk, 4 << 20},
      {"GenuineIntel", 3, {0x00000001u, 0, 0, 0}, kStatusCacheSizeUnknown, 0},
      {"GenuineIntel", 1, {0x00490001u, 0, 0, 0}, kStatusNoCpuInfo, 0},
      {"AuthenticAMD", 4, {0x00490001u, 0, 0, 0}, kStatusNoCpuInfo, 0},
  };
  for (const auto& row : rows) {
    ResetCacheSizeForTesting();
    FakeCpu cpu;
    cpu.SetVendor(row.vendor);
    cpu.SetLeaf1(0, 0, 0, row.maxLeaf);
    cpu.Set(2, 0, row.leaf2);
    int32_t size = -1;
    EXPECT_EQ(GetCacheSize(&size), row.status) << row.vendor << " " << row.maxLeaf;
    EXPECT_EQ(size, row.size);
    size = -1;
    EXPECT_EQ(GetCacheSize(&size), row.status);  // the failure is cached too
    EXPECT_EQ(size, row.size);
  }
}

TEST(CacheDescriptorTable, OrderedLargestFirstAndTerminated) {
  EXPECT_EQ(CacheDescriptorTable[0].descriptor, 0xECu);
  EXPECT_EQ(CacheDescriptorTable[0].size, 25165824);
  EXPECT_EQ(CacheDescriptorTable[55].descriptor, 0u);
  for (int i = 1; i < 55; ++i)
    EXPECT_GE(CacheDescriptorTable[i - 1].size, CacheDescriptorTable[i].size) << i;
  EXPECT_EQ(CacheDescriptorTable[43].descriptor, 0x3Du);
  EXPECT_EQ(CacheDescriptorTable[43].size, 393216);
}

}  // namespace
}  // namespace vexaperf
