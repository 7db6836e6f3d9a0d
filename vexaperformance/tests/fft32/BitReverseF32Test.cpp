// Bit reversals of complex floats at levels 1 to 6 against rev(i) computed here, at every 4-byte
// alignment of source and destination.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FFTHarness.h"
#include "fft32/BitReverseF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;

struct LevelRoutines {
  void (*inPlace)(float*, int64_t, const int32_t*);
  void (*copy)(const float*, float*, int64_t, const int32_t*);
  void (*tile)(float*, int64_t, const int32_t*);
  int32_t* (*indexTable)(int32_t, int32_t*);
};
const LevelRoutines kLevels[6] = {{BitReverseInPlaceF32_L1, BitReverseCopyF32_L1,
                                   BitReverseTileF32_L1, BuildBitReversalIndexTable_L1},
                                  {BitReverseInPlaceF32_L2, BitReverseCopyF32_L2,
                                   BitReverseTileF32_L2, BuildBitReversalIndexTable_L2},
                                  {BitReverseInPlaceF32_L3, BitReverseCopyF32_L3,
                                   BitReverseTileF32_L3, BuildBitReversalIndexTable_L3},
                                  {BitReverseInPlaceF32_L4, BitReverseCopyF32_L4,
                                   BitReverseTileF32_L4, BuildBitReversalIndexTable_L4},
                                  {BitReverseInPlaceF32_L5, BitReverseCopyF32_L5,
                                   BitReverseTileF32_L5, BuildBitReversalIndexTable_L5},
                                  {BitReverseInPlaceF32_L6, BitReverseCopyF32_L6,
                                   BitReverseTileF32_L6, BuildBitReversalIndexTable_L6}};

uint32_t Reverse(uint32_t i, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
  return r;
}

// Element i holds the distinct floats (i, -i - 0.5).
void Fill(float* x, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    x[2 * i] = float(i);
    x[2 * i + 1] = -float(i) - 0.5f;
  }
}

::testing::AssertionResult IsReversed(const float* y, int f) {
  const int64_t n = int64_t(1) << f;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t r = Reverse(uint32_t(i), f);
    if (y[2 * r] != float(i) || y[2 * r + 1] != -float(i) - 0.5f)
      return ::testing::AssertionFailure() << "n = " << n << ": element " << i << " not at " << r;
  }
  return ::testing::AssertionSuccess();
}

TEST(BitReverseF32Levels, InPlaceAndCopyEqualTheReversalAtEveryAlignment) {
  for (int level = 1; level <= 6; ++level) {
    if (!fftest::LevelAvailable(level)) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    const LevelRoutines& R = kLevels[level - 1];
    for (int f = 3; f <= 20; ++f) {
      const int64_t n = int64_t(1) << f;
      std::vector<int32_t> table(size_t(n / 4 + 64), -1);
      R.indexTable(f, table.data());
      for (size_t off : {0, 4, 8, 12}) {
        OffsetBuffer<float> x(size_t(2 * n), off);
        Fill(x.data(), n);
        R.inPlace(x.data(), n, table.data());
        ASSERT_TRUE(IsReversed(x.data(), f)) << "in place, offset " << off << ", level " << level;
        R.inPlace(x.data(), n, table.data());
        OffsetBuffer<float> y(size_t(2 * n), 0);
        Fill(y.data(), n);
        ASSERT_TRUE(fftest::BitwiseEqual(x.data(), y.data(), size_t(2 * n)))
            << "twice, n " << n << ", level " << level;
        ASSERT_TRUE(x.GuardsIntact());
        // Copies from this offset into every destination offset.
        for (size_t dOff : {0, 4, 8, 12}) {
          OffsetBuffer<float> d(size_t(2 * n), dOff);
          R.copy(x.data(), d.data(), n, table.data());
          ASSERT_TRUE(IsReversed(d.data(), f))
              << "copy, offsets " << off << "/" << dOff << ", level " << level;
          ASSERT_TRUE(d.GuardsIntact());
        }
      }
    }
  }
}

// The tile routine follows the exchange-pair list like the level-0 routine, at every alignment.
TEST(BitReverseF32Levels, TileEqualsTheLevelZeroPairListRoutine) {
  for (int level = 1; level <= 6; ++level) {
    if (!fftest::LevelAvailable(level)) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    for (int f = 0; f <= 14; ++f) {
      const int64_t n = int64_t(1) << f;
      std::vector<int32_t> list(size_t(n / 4 + 64), -1);
      BuildBitReversalTable(f, reinterpret_cast<uint8_t*>(list.data()));
      for (size_t off : {0, 4, 8, 12}) {
        OffsetBuffer<float> a(size_t(2 * n), off), b(size_t(2 * n), off);
        Fill(a.data(), n);
        Fill(b.data(), n);
        kLevels[level - 1].tile(a.data(), n, list.data());
        BitReverseInPlaceF32(b.data(), int(n), list.data());
        ASSERT_TRUE(fftest::BitwiseEqual(a.data(), b.data(), size_t(2 * n)))
            << "n " << n << ", offset " << off << ", level " << level;
        ASSERT_TRUE(IsReversed(a.data(), f)) << "offset " << off << ", level " << level;
        ASSERT_TRUE(a.GuardsIntact());
      }
    }
  }
}

}  // namespace
}  // namespace vexaperf
