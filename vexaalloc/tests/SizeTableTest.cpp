#include <gtest/gtest.h>

#include <cstdint>

#include "vexaalloc/SizeTable.h"

namespace {

// Fibonacci numbers computed here, independently of the table: F(1) = F(2) = 1.
uint64_t Fib(int n) {
  uint64_t a = 1, b = 1;
  for (int i = 3; i <= n; ++i) {
    const uint64_t c = a + b;
    a = b;
    b = c;
  }
  return n <= 2 ? 1 : b;
}

TEST(SizeTable, ClassesAreSixteenTimesFibonacci) {
  const SizeTable& t = GetGlobalSizeTable();
  EXPECT_EQ(t.Count(), 86);
  EXPECT_EQ(t.FirstLargeIndex(), 8);
  for (int i = 0; i < t.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.PhysicalSize(static_cast<uint8_t>(i)), 16 * Fib(i + 3));
    EXPECT_EQ(t.LogicalSize(static_cast<uint8_t>(i)), 16 * Fib(i + 3) - 16);
  }
  // The last class is the last sum below 2^64: the next one does not fit.
  const unsigned __int128 next = static_cast<unsigned __int128>(16) * Fib(89);
  EXPECT_GT(next, static_cast<unsigned __int128>(UINT64_MAX));
  EXPECT_EQ(t.PhysicalSize(85), 16 * Fib(88));
}

// A table built at run time by the exported constructor answers as the process-wide one, and
// assignment copies every class.
TEST(SizeTable, ConstructedAndAssignedTablesAnswerAlike) {
  const SizeTable& global = GetGlobalSizeTable();
  SizeTable built;
  SizeTable assigned = built;
  assigned = global;
  for (const SizeTable* t : {&built, &assigned}) {
    EXPECT_EQ(t->Count(), global.Count());
    EXPECT_EQ(t->FirstLargeIndex(), global.FirstLargeIndex());
    for (int i = 0; i < global.Count(); ++i)
      EXPECT_EQ(t->PhysicalSize(uint8_t(i)), global.PhysicalSize(uint8_t(i))) << i;
    for (uint64_t n : {0ull, 20ull, 1004ull, 1008ull, 41328ull, 41332ull, 1ull << 40})
      EXPECT_EQ(t->CeilingIndex(n), global.CeilingIndex(n)) << n;
  }
  EXPECT_EQ(&global, &GetGlobalSizeTable()) << "one table for the process";
}

TEST(SizeTable, NamedClasses) {
  const SizeTable& t = GetGlobalSizeTable();
  const uint64_t physical[] = {32,   48,   80,   128,  208,   336,   544,   880,  1424,
                               2304, 3728, 6032, 9760, 15792, 25552, 41344, 66896};
  for (unsigned i = 0; i < std::size(physical); ++i) {
    EXPECT_EQ(t.PhysicalSize(static_cast<uint8_t>(i)), physical[i]) << i;
    EXPECT_EQ(t.LogicalSize(static_cast<uint8_t>(i)), physical[i] - 16) << i;
  }
}

TEST(SizeTable, CeilingAndFloor) {
  const SizeTable& t = GetGlobalSizeTable();
  struct Case {
    uint64_t n;
    int ceiling;
    int floor;
  };
  const Case cases[] = {
      {0, 0, 255},  {4, 0, 255},     {15, 0, 255},    {16, 0, 0},      {20, 1, 0},
      {32, 1, 1},   {36, 2, 1},      {1004, 8, 7},    {1008, 8, 7},    {1408, 8, 8},
      {1412, 9, 8}, {41327, 15, 14}, {41328, 15, 15}, {41332, 16, 15}, {65520, 16, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(t.CeilingIndex(c.n), c.ceiling);
    EXPECT_EQ(t.FloorIndex(c.n), c.floor);
  }
  // Every ceiling class holds the request and the class below it does not.
  for (uint64_t n = 0; n < 200000; n += 4) {
    const uint8_t c = t.CeilingIndex(n);
    ASSERT_GE(t.LogicalSize(c), n);
    if (c > 0) {
      ASSERT_LT(t.LogicalSize(c - 1), n);
    }
  }
}

// The heaps' one-read class lookup agrees with the table for every request they serve, rounded
// to 4 or not.
TEST(SizeTable, FineLookupMatchesCeiling) {
  const SizeTable& t = GetGlobalSizeTable();
  for (uint64_t n = 0; n <= 41328; ++n) {
    ASSERT_EQ(vexaalloc::kFineClass(n), t.CeilingIndex((n + 3) & ~uint64_t{3})) << n;
  }
}

TEST(SizeTable, BeyondTheLastClass) {
  const SizeTable& t = GetGlobalSizeTable();
  const uint64_t lastLogical = t.LogicalSize(85);
  EXPECT_EQ(t.CeilingIndex(lastLogical), 85);
  EXPECT_EQ(t.CeilingIndex(lastLogical + 4), 255);
  EXPECT_EQ(t.FloorIndex(lastLogical + 4), 85);
  // Sizes at the top of the range must not wrap into a small class when the header is added.
  for (uint64_t n : {UINT64_MAX, UINT64_MAX - 3, UINT64_MAX - 15, UINT64_MAX - 16}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t.CeilingIndex(n), 255);
    EXPECT_EQ(t.FloorIndex(n), 85);
  }
}

TEST(SizeTable, CopiesAreEqual) {
  SizeTable a;
  SizeTable b = GetGlobalSizeTable();
  a = b;
  for (int i = 0; i < 86; ++i) EXPECT_EQ(a.PhysicalSize(i), b.PhysicalSize(i));
  EXPECT_EQ(a.CeilingIndex(1008), 8);
}

}  // namespace
