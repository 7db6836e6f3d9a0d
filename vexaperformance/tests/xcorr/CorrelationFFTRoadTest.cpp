// The transform road of the cross-correlation bound to FFTW stand-in transforms: the choice
// between one transform pair and overlap-save, the worked sizes, windows at every offset and
// length ratio against long-double direct sums, and failures that release everything and are
// reported.
#include <gtest/gtest.h>

#include <emmintrin.h>

#include <cmath>
#include <limits>
#include <vector>

#include "XcorrTestSupport.h"

namespace vexaperf {
namespace {

// Order matters: each piece uses the ones before it.
// clang-format off
#include "xcorr/DirectCorrelationL0.inc"
#include "xcorr/FFTCorrelation.inc"
#include "xcorr/CrossCorrelationEntry.inc"
// clang-format on

template <typename T>
using Fftw = xcorrtest::FftwRoutines<T>;

template <typename T>
int32_t Road(const std::vector<T>& x, const std::vector<T>& y, T* dst, int32_t dstLen,
             int64_t index, FFTCorrelationTrace* trace) {
  return FFTCorrelation<Fftw<T>>::Run(x.data(), int32_t(x.size()), y.data(), int32_t(y.size()), dst,
                                      dstLen, index, trace);
}

// Every output within 8 u log2(N) |x| |y| of the long-double sum.
template <typename T>
void ExpectCloseToDirect(const std::vector<T>& x, const std::vector<T>& y,
                         const std::vector<T>& dst, int64_t firstLag, int32_t order,
                         const char* what) {
  const long double u = std::numeric_limits<T>::epsilon() / 2;
  const long double bound = 8 * u * order * xcorrtest::Norm2(x) * xcorrtest::Norm2(y);
  const auto r = xcorrtest::FullSequence(xcorrtest::Widen(x.data(), int64_t(x.size())),
                                         xcorrtest::Widen(y.data(), int64_t(y.size())));
  for (size_t k = 0; k < dst.size(); ++k) {
    const long double want = r[firstLag + int64_t(k) + int64_t(x.size()) - 1];
    ASSERT_LE(std::fabs((long double)dst[k] - want), bound) << what << " k " << k;
  }
}

struct NoRunner {
  template <typename U>
  static void Run(CorrRole, const U*, const U*, int64_t, U*, int64_t) {
    ADD_FAILURE() << "the direct road ran";
  }
};

template <typename T>
class FFTRoad : public ::testing::Test {};
using Elements = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FFTRoad, Elements);

// The sizes of the worked examples.
TYPED_TEST(FFTRoad, ChoosesOnePairOrOverlapSave) {
  using T = TypeParam;
  {
    auto x = xcorrtest::RandomSignal<T>(2000, 1), y = xcorrtest::RandomSignal<T>(2000, 2);
    std::vector<T> dst(2000);
    FFTCorrelationTrace tr;
    ASSERT_EQ(Road(x, y, dst.data(), 2000, 1999, &tr), kStatusOk);
    EXPECT_FALSE(tr.overlapSave);
    EXPECT_EQ(tr.order, 12);
    ExpectCloseToDirect(x, y, dst, 0, tr.order, "2000x2000");
  }
  {
    auto x = xcorrtest::RandomSignal<T>(500, 3), y = xcorrtest::RandomSignal<T>(20000, 4);
    std::vector<T> dst(20000);
    FFTCorrelationTrace tr;
    ASSERT_EQ(Road(x, y, dst.data(), 20000, 499, &tr), kStatusOk);
    EXPECT_TRUE(tr.overlapSave);
    EXPECT_EQ(tr.order, 11);
    EXPECT_EQ(tr.blockLen, 1549);
    EXPECT_TRUE(tr.firstBlock);
    EXPECT_EQ(tr.furtherBlocks, 13);
    EXPECT_FALSE(tr.reversed);
    ExpectCloseToDirect(x, y, dst, 0, tr.order, "500x20000");
  }
  {
    // lowLag 0 and len1 >= 3 len2: the window starts past the shorter length, one pair.
    auto x = xcorrtest::RandomSignal<T>(3000, 5), y = xcorrtest::RandomSignal<T>(1000, 6);
    std::vector<T> dst(1000);
    FFTCorrelationTrace tr;
    ASSERT_EQ(Road(x, y, dst.data(), 1000, 2999, &tr), kStatusOk);
    EXPECT_FALSE(tr.overlapSave);
    ExpectCloseToDirect(x, y, dst, 0, tr.order, "3000x1000");
  }
  {
    // A negative first lag with len1 >= 3 len2 and index <= len2: overlap-save on the mirrored
    // window, reversed at the end.
    auto x = xcorrtest::RandomSignal<T>(4000, 7), y = xcorrtest::RandomSignal<T>(900, 8);
    std::vector<T> dst(3000);
    FFTCorrelationTrace tr;
    ASSERT_EQ(Road(x, y, dst.data(), 3000, 600, &tr), kStatusOk);
    EXPECT_TRUE(tr.overlapSave);
    EXPECT_TRUE(tr.reversed);
    ExpectCloseToDirect(x, y, dst, 600 - 3999, tr.order, "4000x900 mirrored");
  }
}

// Length ratios on both sides of 3, windows at the start, middle and end of the sequence and
// windows far from the first block: every output against the long-double sums.
TYPED_TEST(FFTRoad, WindowsAtEveryOffsetAndRatio) {
  using T = TypeParam;
  struct Shape {
    int32_t len1, len2;
  } shapes[] = {{700, 700},  {700, 1500}, {1500, 700}, {300, 2500},
                {2500, 300}, {64, 6000},  {6000, 64},  {1, 900}};
  uint32_t seed = 10;
  for (const Shape& s : shapes) {
    auto x = xcorrtest::RandomSignal<T>(s.len1, seed++),
         y = xcorrtest::RandomSignal<T>(s.len2, seed++);
    const int64_t A = int64_t(s.len1) + s.len2 - 1;
    for (double startFrac : {0.0, 0.1, 0.45, 0.8}) {
      for (double lenFrac : {0.05, 0.3, 1.0}) {
        const int64_t index = int64_t(startFrac * double(A));
        int64_t len = int64_t(lenFrac * double(A));
        if (len < 1) len = 1;
        if (index + len > A) len = A - index;
        std::vector<T> dst(len);
        FFTCorrelationTrace tr;
        ASSERT_EQ(Road(x, y, dst.data(), int32_t(len), index, &tr), kStatusOk);
        ExpectCloseToDirect(x, y, dst, index - s.len1 + 1, tr.order, "window");
      }
    }
  }
}

// Failures: every allocation and every transform in turn; the status comes back negative, the
// record and buffers are released, and through the entry the window reads NaN.
TYPED_TEST(FFTRoad, FailuresReleaseEverythingAndAreReported) {
  using T = TypeParam;
  auto x = xcorrtest::RandomSignal<T>(300, 21), y = xcorrtest::RandomSignal<T>(2500, 22);
  for (int32_t index : {299, 400}) {  // overlap-save, then one pair (the window starts past e)
    for (int fail = 1; fail <= 3; ++fail) {  // work buffer, data buffer
      std::vector<T> dst(2000, T(7));
      {
        xcorrtest::CountingHooks hooks(fail);
        const int32_t st = Road(x, y, dst.data(), 2000, index, nullptr);
        EXPECT_TRUE(st == kStatusOk || st == kStatusNoMemory) << st;
        if (fail == 2) {
          EXPECT_EQ(st, kStatusNoMemory);  // the data buffer
        }
        EXPECT_EQ(hooks.Live(), 0);
      }
      EXPECT_EQ(Fftw<T>::liveSpecs, 0);
    }
    for (int fail = 1; fail <= 3; ++fail) {
      Fftw<T>::transforms = 0;
      Fftw<T>::failTransformAt = fail;
      std::vector<T> dst(2000, T(7));
      xcorrtest::CountingHooks hooks;
      EXPECT_EQ(Road(x, y, dst.data(), 2000, index, nullptr), kStatusBadSpec) << fail;
      EXPECT_EQ(hooks.Live(), 0);
      EXPECT_EQ(Fftw<T>::liveSpecs, 0);
      Fftw<T>::failTransformAt = 0;
    }
  }
  // Through the entry: lags without overlap keep their zeros, the window holds NaN.
  x = xcorrtest::RandomSignal<T>(600, 23);
  Fftw<T>::transforms = 0;
  Fftw<T>::failTransformAt = 1;
  std::vector<T> dst(2600, T(7));
  const int32_t st = CrossCorrelationEntry<T, Fftw<T>, NoRunner>(x.data(), 600, y.data(), 2500,
                                                                 dst.data(), 2600, 0);
  Fftw<T>::failTransformAt = 0;
  EXPECT_EQ(st, kStatusBadSpec);
  for (int k = 0; k < 2500; ++k) ASSERT_TRUE(std::isnan(dst[k])) << k;
  for (int k = 2500; k < 2600; ++k) ASSERT_EQ(dst[k], T(0)) << k;
}

}  // namespace
}  // namespace vexaperf
