// The level-0 cross-correlation entries on the library's own real FFT (the other levels and the
// dispatched operation: CrossCorrelationLevelsTest.cpp): the worked road choices, a table of length
// ratios and window offsets against long-double direct sums, and failures of the transform road
// through the allocation hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "XcorrTestSupport.h"
#include "xcorr/CrossCorrelation.h"

namespace vexaperf {
namespace {

template <typename T>
int32_t EntryL0(const T* a, int32_t na, const T* b, int32_t nb, T* dst, int32_t nd, int32_t low) {
  if constexpr (sizeof(T) == 4)
    return CrossCorrelationF32_L0(a, na, b, nb, dst, nd, low);
  else
    return CrossCorrelationF64_L0(a, na, b, nb, dst, nd, low);
}

// Every output within the transform road's bound of the long-double sums.
template <typename T>
void ExpectCorrelation(const std::vector<T>& x, const std::vector<T>& y, const std::vector<T>& dst,
                       int64_t low, const std::vector<long double>& full = {}) {
  xcorrtest::ExpectCorrelation(
      x, y, dst.data(), int64_t(dst.size()), low,
      full.empty() ? xcorrtest::FullSequence(xcorrtest::Widen(x.data(), int64_t(x.size())),
                                             xcorrtest::Widen(y.data(), int64_t(y.size())))
                   : full,
      "");
}

template <typename T>
class CrossCorrelation : public ::testing::Test {};
using Elements = ::testing::Types<float, double>;
TYPED_TEST_SUITE(CrossCorrelation, Elements);

// The road choices of the worked examples, with the road told apart by its allocations.
TYPED_TEST(CrossCorrelation, WorkedRoadChoices) {
  using T = TypeParam;
  struct Case {
    int32_t len1, len2, low, dstLen;
    bool fft;
  };
  const bool single = sizeof(T) == 4;
  const std::vector<Case> cases = {
      {400, 400, 0, 384, single},  {400, 400, 0, 383, false},      {600, 600, 0, 512, true},
      {600, 600, 0, 511, single},  {2000, 2000, 0, 2000, true},    {500, 20000, 0, 20000, single},
      {6000, 2000, 0, 2000, true}, {4000, 900, -3399, 3000, true}, {12, 12, 0, 30, false},
  };
  uint32_t seed = 40;
  for (const Case& c : cases) {
    const auto x = xcorrtest::RandomSignal<T>(c.len1, seed++),
               y = xcorrtest::RandomSignal<T>(c.len2, seed++);
    std::vector<T> dst(c.dstLen);
    xcorrtest::CountingHooks hooks;
    ASSERT_EQ(EntryL0<T>(x.data(), c.len1, y.data(), c.len2, dst.data(), c.dstLen, c.low),
              kStatusOk);
    EXPECT_EQ(hooks.Calls() > 0, c.fft) << c.len1 << "x" << c.len2 << " " << c.dstLen;
    EXPECT_EQ(hooks.Live(), 0);
    ExpectCorrelation(x, y, dst, c.low);
  }
}

// Length ratios around 1 and 3 and beyond, windows at the start, inside and at the end of the
// sequence, reaching past it into the zero-filled lags.
TYPED_TEST(CrossCorrelation, WindowsOverLengthRatiosAgainstLongDouble) {
  using T = TypeParam;
  struct Shape {
    int32_t len1, len2;
  } shapes[] = {{1000, 1000}, {1000, 2900}, {2900, 1000}, {1000, 3100}, {3100, 1000},
                {700, 9000},  {9000, 700},  {1, 5000},    {5000, 1}};
  uint32_t seed = 60;
  for (const Shape& s : shapes) {
    const auto x = xcorrtest::RandomSignal<T>(s.len1, seed++),
               y = xcorrtest::RandomSignal<T>(s.len2, seed++);
    const int32_t A = s.len1 + s.len2 - 1;
    const auto full = xcorrtest::FullSequence(xcorrtest::Widen(x.data(), s.len1),
                                              xcorrtest::Widen(y.data(), s.len2));
    for (double start : {-0.1, 0.0, 0.3, 0.7}) {
      for (double length : {0.2, 0.6, 1.2}) {
        const int32_t low = int32_t(start * A) - s.len1 + 1;
        const int32_t dstLen = std::max(1, int32_t(length * A));
        std::vector<T> dst(dstLen);
        ASSERT_EQ(EntryL0<T>(x.data(), s.len1, y.data(), s.len2, dst.data(), dstLen, low),
                  kStatusOk);
        ExpectCorrelation(x, y, dst, low, full);
      }
    }
  }
}

// Every allocation of the transform road failing in turn: a failed record reports its status,
// a failed data buffer -9, a failed work buffer nothing (the transforms find their own scratch);
// the window is then NaN, never stale, and nothing stays allocated.
TYPED_TEST(CrossCorrelation, TransformRoadFailuresAreReported) {
  using T = TypeParam;
  const auto x = xcorrtest::RandomSignal<T>(3000, 1), y = xcorrtest::RandomSignal<T>(3000, 2);
  std::vector<T> good(3100);
  ASSERT_EQ(EntryL0<T>(x.data(), 3000, y.data(), 3000, good.data(), 3100, 0), kStatusOk);
  int failures = 0;
  for (int fail = 1; fail <= 12; ++fail) {
    std::vector<T> dst(3100, T(5));
    xcorrtest::CountingHooks hooks(fail);
    const int32_t status = EntryL0<T>(x.data(), 3000, y.data(), 3000, dst.data(), 3100, 0);
    EXPECT_EQ(hooks.Live(), 0);
    for (int k = 3000; k < 3100; ++k) ASSERT_EQ(dst[k], T(0));
    if (status == kStatusOk) {
      for (int k = 0; k < 3000; ++k) ASSERT_EQ(dst[k], good[k]) << fail << " " << k;
    } else {
      ++failures;
      EXPECT_EQ(status, kStatusNoMemory);
      for (int k = 0; k < 3000; ++k) ASSERT_TRUE(std::isnan(dst[k])) << fail << " " << k;
    }
  }
  EXPECT_GE(failures, 2);  // at least the record and the data buffer
}

}  // namespace
}  // namespace vexaperf
