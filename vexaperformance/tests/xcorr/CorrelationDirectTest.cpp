// The level-0 cross-correlation entry on its direct road: argument checks, the zero-filled lags
// without overlap, brute-force equality on small integers, the summation order of the level-0
// runs, and the cost estimate that chooses the road. The support routines are checked here too.
#include <gtest/gtest.h>

#include <emmintrin.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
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

struct RunnerL0 {
  template <typename T>
  static void Run(CorrRole role, const T* a, const T* b, int64_t n, T* out, int64_t count) {
    CorrelationRun(role, a, b, n, out, count);
  }
};

template <typename T>
int32_t Entry(const T* s1, int32_t l1, const T* s2, int32_t l2, T* d, int32_t dl, int32_t low) {
  return CrossCorrelationEntry<T, xcorrtest::FftwRoutines<T>, RunnerL0>(s1, l1, s2, l2, d, dl, low);
}

template <typename T>
class DirectRoad : public ::testing::Test {};
using Elements = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DirectRoad, Elements);

// Every length up to 12, lags -14 to 14 as the first lag, windows up to 30 outputs: integer
// inputs keep every sum exact, so each output must equal the brute-force sum, lags without
// overlap must be 0, and nothing past the window may change.
TYPED_TEST(DirectRoad, EqualsBruteForceOnSmallIntegers) {
  using T = TypeParam;
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> v(-9, 9);
  constexpr T kGuard = T(12345);
  for (int len1 = 1; len1 <= 12; ++len1) {
    for (int len2 = 1; len2 <= 12; ++len2) {
      std::vector<T> x(len1), y(len2);
      for (auto& e : x) e = T(v(gen));
      for (auto& e : y) e = T(v(gen));
      for (int low = -14; low <= 14; ++low) {
        for (int dstLen : {1, 3, 4, 7, 13, 30}) {
          std::vector<T> dst(dstLen + 1, kGuard);
          ASSERT_EQ(Entry<T>(x.data(), len1, y.data(), len2, dst.data(), dstLen, low), kStatusOk);
          for (int k = 0; k < dstLen; ++k) {
            const T expect = T(xcorrtest::LagSum(xcorrtest::Widen(x.data(), len1),
                                                 xcorrtest::Widen(y.data(), len2), low + k));
            ASSERT_EQ(dst[k], expect)
                << "len1 " << len1 << " len2 " << len2 << " low " << low << " k " << k;
          }
          ASSERT_EQ(dst[dstLen], kGuard);
        }
      }
    }
  }
}

TYPED_TEST(DirectRoad, ChecksPointersBeforeLengthsAndWritesNothing) {
  using T = TypeParam;
  T x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  T dst[3] = {7, 7, 7};
  struct Case {
    const T* s1;
    int32_t l1;
    const T* s2;
    int32_t l2;
    T* d;
    int32_t dl;
    int32_t status;
  } cases[] = {
      {nullptr, 3, y, 3, dst, 3, kStatusNullPointer},
      {x, 3, nullptr, 3, dst, 3, kStatusNullPointer},
      {x, 3, y, 3, nullptr, 3, kStatusNullPointer},
      {nullptr, 0, y, 3, dst, 3, kStatusNullPointer},
      {x, 0, y, 3, dst, 3, kStatusBadSize},
      {x, 3, y, -1, dst, 3, kStatusBadSize},
      {x, 3, y, 3, dst, 0, kStatusBadSize},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Entry<T>(c.s1, c.l1, c.s2, c.l2, c.d, c.dl, 0), c.status);
    EXPECT_EQ(dst[0], T(7));
    EXPECT_EQ(dst[2], T(7));
  }
}

// Lags far outside the overlap, with first lags near the 32-bit limits: zeros, no overflow.
TYPED_TEST(DirectRoad, WindowsWithoutOverlapAreZero) {
  using T = TypeParam;
  T x[2] = {1, 2}, y[3] = {3, 4, 5};
  for (int32_t low : {3, 100, INT32_MAX, -5, -100, INT32_MIN, INT32_MIN + 1}) {
    T dst[4] = {9, 9, 9, 9};
    EXPECT_EQ(Entry<T>(x, 2, y, 3, dst, 4, low), kStatusOk) << low;
    const bool reaches = low <= 2 && low + 3 >= -1;
    if (!reaches) {
      for (T v : dst) EXPECT_EQ(v, T(0)) << low;
    }
  }
  T one[1] = {3}, two[1] = {5};
  T dst[3] = {9, 9, 9};
  EXPECT_EQ(Entry<T>(one, 1, two, 1, dst, 3, 0), kStatusOk);
  EXPECT_EQ(dst[0], T(15));
  EXPECT_EQ(dst[1], T(0));
  EXPECT_EQ(dst[2], T(0));
}

// ---- Summation order ---------------------------------------------------------------------------
// A scalar model of the level-0 grouping, lane by lane, against the entry on values of spread
// magnitudes (where any other grouping shows in the last bits), with the inputs at every element
// offset from a 64-byte boundary.

template <typename T>
struct OrderModel {
  static constexpr int kLanes = 16 / sizeof(T);  // 4 floats or 2 doubles
  static T Seq(T s, const T* a, const T* b, int64_t from, int64_t to) {
    for (int64_t j = from; j < to; ++j) {
      const T p = a[j] * b[j];
      s = s + p;
    }
    return s;
  }
  static int64_t Prefix(const void* p, int boundary) {
    const auto addr = reinterpret_cast<uintptr_t>(p);
    return int64_t(((boundary - addr % boundary) % boundary) / sizeof(T));
  }
  // One output of a group whose reference element is ref.
  static T GroupOutput(const T* aq, const T* b, int64_t shared, const T* ref) {
    const int64_t p = Prefix(ref, 32);
    const int64_t minT = sizeof(T) == 4 ? 8 : 4;
    if (!(shared >= minT && shared >= p + minT)) return Seq(0, aq, b, 0, shared);
    T lane[kLanes] = {};
    lane[0] = Seq(0, aq, b, 0, p);
    const int64_t step = 2 * kLanes;
    int64_t j = p;
    for (; j + step <= shared; j += step)
      for (int l = 0; l < kLanes; ++l) {
        lane[l] = lane[l] + aq[j + l] * b[j + l];
        lane[l] = lane[l] + aq[j + kLanes + l] * b[j + kLanes + l];
      }
    const T r = kLanes == 4 ? (lane[0] + lane[2]) + (lane[1] + lane[3]) : lane[0] + lane[1];
    return Seq(r, aq, b, j, shared);
  }
  static T SingleOutput(const T* a, const T* b, int64_t t) {
    const int64_t p = Prefix(a, 16);
    if (!(t >= 8 && t >= p + 8)) return Seq(0, a, b, 0, t);
    T acc[8] = {};  // floats: X lanes 0-3, Y lanes 0-3; doubles: X0..X3, two lanes each
    acc[0] = Seq(0, a, b, 0, p);
    int64_t j = p;
    for (; j + 8 <= t; j += 8)
      for (int i = 0; i < 8; ++i) acc[i] = acc[i] + a[j + i] * b[j + i];
    T r;
    if (sizeof(T) == 4) {
      T z[4];
      for (int l = 0; l < 4; ++l) z[l] = acc[l] + acc[4 + l];
      r = (z[0] + z[2]) + (z[1] + z[3]);
    } else {
      const T s0 = (acc[0] + acc[2]) + (acc[4] + acc[6]);
      const T s1 = (acc[1] + acc[3]) + (acc[5] + acc[7]);
      r = s0 + s1;
    }
    return Seq(r, a, b, j, t);
  }
  // A whole run.
  static void Run(CorrRole role, const T* a, const T* b, int64_t n, T* out, int64_t count) {
    const int sign = role == CorrRole::FullShortSecond ? -1 : 1;
    const bool ramp = role == CorrRole::RampDown || role == CorrRole::RampUp;
    const int64_t dir = role == CorrRole::RampUp ? -1 : 1;
    for (int64_t k = 0; k < count; ++k) {
      const T* aq = a + sign * k;
      const int64_t terms = ramp ? n - k : n;
      if (k < count - count % 4) {
        const int64_t k0 = k - k % 4;
        const int64_t shared = ramp ? n - k0 - 3 : n;
        const T* arun = a + sign * k0;
        T s = GroupOutput(aq, b, shared, sign > 0 ? arun + 3 : arun - 1);
        out[dir * k] = Seq(s, aq, b, shared, terms);
      } else {
        out[dir * k] = SingleOutput(aq, b, terms);
      }
    }
  }
};

template <typename T>
struct ModelRunner {
  static void Run(CorrRole role, const T* a, const T* b, int64_t n, T* out, int64_t count) {
    OrderModel<T>::Run(role, a, b, n, out, count);
  }
};

TYPED_TEST(DirectRoad, FollowsTheLevelZeroSummationOrder) {
  using T = TypeParam;
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> ex(-20, 20);
  auto spread = [&] { return T(std::ldexp(u(gen), ex(gen))); };
  struct Shape {
    int len1, len2, low, dstLen;
  } shapes[] = {{40, 40, -39, 79}, {70, 23, -69, 92}, {23, 70, -22, 92}, {9, 61, -8, 69},
                {61, 9, -60, 69},  {33, 33, 0, 33},   {50, 17, -45, 30}, {17, 50, 5, 20}};
  for (const Shape& s : shapes) {
    for (int off1 = 0; off1 < 8; ++off1) {
      for (int off2 : {0, 3}) {
        alignas(64) T x[80 + 8], y[80 + 8];
        for (auto& e : x) e = spread();
        for (auto& e : y) e = spread();
        std::vector<T> got(s.dstLen), model(s.dstLen);
        ASSERT_EQ(Entry<T>(x + off1, s.len1, y + off2, s.len2, got.data(), s.dstLen, s.low),
                  kStatusOk);
        CrossCorrelationEntry<T, xcorrtest::FftwRoutines<T>, ModelRunner<T>>(
            x + off1, s.len1, y + off2, s.len2, model.data(), s.dstLen, s.low);
        for (int k = 0; k < s.dstLen; ++k)
          ASSERT_EQ(std::memcmp(&got[k], &model[k], sizeof(T)), 0)
              << s.len1 << "x" << s.len2 << " low " << s.low << " off " << off1 << "/" << off2
              << " k " << k << ": " << got[k] << " vs " << model[k];
      }
    }
  }
}

// ---- Cost estimate -----------------------------------------------------------------------------

TEST(CorrelationEstimate, RoundsInSinglePrecisionAndTruncates) {
  struct Case {
    int32_t len1, len2;
    int64_t dstLen, estimate;
  } cases[] = {
      {400, 400, 384, 384},
      {400, 400, 383, 383},
      {600, 600, 512, 512},
      {600, 600, 511, 511},
      {2000, 2000, 2000, 2000},
      {500, 20000, 20000, 500},
      {20000, 500, 20000, 500},
      {3, 7, 5, 2},
      // 16777217 is not a float: it rounds to 16777216 before the product.
      {16777217, 16777217, 16777217, 16777216},
  };
  for (const Case& c : cases) EXPECT_EQ(CorrelationEstimate(c.len1, c.len2, c.dstLen), c.estimate);
  EXPECT_EQ(kFFTThreshold<float>, 383);
  EXPECT_EQ(kFFTThreshold<double>, 511);
}

// The direct road allocates nothing; the transform road allocates its record and buffers. The
// threshold cases of the road choice, told apart by the allocations they make.
TYPED_TEST(DirectRoad, TakesTheTransformRoadAboveTheThreshold) {
  using T = TypeParam;
  const int32_t len = sizeof(T) == 4 ? 400 : 600;
  const int32_t edge = kFFTThreshold<T>;
  auto x = xcorrtest::RandomSignal<T>(len, 1);
  auto y = xcorrtest::RandomSignal<T>(len, 2);
  std::vector<T> dst(edge + 1);
  for (int32_t dstLen : {edge, edge + 1}) {
    xcorrtest::CountingHooks hooks;
    ASSERT_EQ(Entry<T>(x.data(), len, y.data(), len, dst.data(), dstLen, 0), kStatusOk);
    EXPECT_EQ(hooks.Calls() > 0, dstLen > edge) << dstLen;
    EXPECT_EQ(hooks.Live(), 0);
  }
}

// ---- Support routines --------------------------------------------------------------------------

TEST(CorrelationSupport, WorkSizeQuery) {
  RealFFTSpecF32* spec = nullptr;
  ASSERT_EQ(RealFFTCreateF32(&spec, 10, kScaleInverseByN, 0), kStatusOk);
  int32_t bytes = -1;
  EXPECT_EQ(RealFFTWorkSizeF32(spec, &bytes), kStatusOk);
  EXPECT_EQ(bytes, spec->workBytes > 0 ? spec->workBytes + 64 : 0);
  EXPECT_EQ(RealFFTWorkSizeF32(spec, nullptr), kStatusNullPointer);
  EXPECT_EQ(RealFFTWorkSizeF32(nullptr, &bytes), kStatusNullPointer);
  EXPECT_EQ(RealFFTWorkSizeF64(reinterpret_cast<RealFFTSpecF64*>(spec), &bytes), kStatusBadSpec);
  RealFFTFreeF32(spec);

  RealFFTSpecF64 record{};
  record.kind = kRealFFTKindF64;
  record.workBytes = 0;
  bytes = -1;
  EXPECT_EQ(RealFFTWorkSizeF64(&record, &bytes), kStatusOk);
  EXPECT_EQ(bytes, 0);  // no work bytes: 0, not 64
  record.workBytes = 1000;
  EXPECT_EQ(RealFFTWorkSizeF64(&record, &bytes), kStatusOk);
  EXPECT_EQ(bytes, 1064);
  record.kind = 0;  // released
  EXPECT_EQ(RealFFTWorkSizeF64(&record, &bytes), kStatusBadSpec);
}

TEST(CorrelationSupport, TypedAllocation) {
  xcorrtest::CountingHooks hooks;
  EXPECT_EQ(AllocF32(0), nullptr);
  EXPECT_EQ(AllocF64(-1), nullptr);
  // Byte counts that do not fit in 32 bits, including ones that would wrap to a small count.
  EXPECT_EQ(AllocF32(0x20000000), nullptr);
  EXPECT_EQ(AllocF32(0x40000001), nullptr);
  EXPECT_EQ(AllocF64(0x20000001), nullptr);
  EXPECT_EQ(hooks.Calls(), 0);
  float* f = AllocF32(33);
  double* d = AllocF64(17);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(f) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(d) % 64, 0u);
  f[32] = 1;
  d[16] = 1;
  AlignedFree_L0(f);
  AlignedFree_L0(d);
  EXPECT_EQ(hooks.Live(), 0);
}

template <typename T>
class ConjMultiply : public ::testing::Test {};
TYPED_TEST_SUITE(ConjMultiply, Elements);

// b := a * conj(b) on the Pack layout, for lengths with and without a Nyquist term.
TYPED_TEST(ConjMultiply, MultipliesBinByBin) {
  using T = TypeParam;
  auto fn = sizeof(T) == 4
                ? reinterpret_cast<int32_t (*)(const T*, T*, int32_t)>(&ConjMultiplyPackF32)
                : reinterpret_cast<int32_t (*)(const T*, T*, int32_t)>(&ConjMultiplyPackF64);
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> v(-50, 50);
  for (int n = 1; n <= 11; ++n) {
    std::vector<T> a(n), b(n);
    for (auto& e : a) e = T(v(gen));
    for (auto& e : b) e = T(v(gen));
    std::vector<T> expect(n);
    expect[0] = a[0] * b[0];
    if (n % 2 == 0) expect[n - 1] = a[n - 1] * b[n - 1];
    for (int t = 0; t < (n - 1) / 2; ++t) {
      const std::complex<double> za(a[2 * t + 1], a[2 * t + 2]), zb(b[2 * t + 1], b[2 * t + 2]);
      const auto z = za * std::conj(zb);
      expect[2 * t + 1] = T(z.real());
      expect[2 * t + 2] = T(z.imag());
    }
    ASSERT_EQ(fn(a.data(), b.data(), n), kStatusOk);
    for (int i = 0; i < n; ++i) EXPECT_EQ(b[i], expect[i]) << "n " << n << " i " << i;
  }
  T one = 1;
  EXPECT_EQ(fn(nullptr, &one, 1), kStatusNullPointer);
  EXPECT_EQ(fn(&one, nullptr, 1), kStatusNullPointer);
  EXPECT_EQ(fn(&one, &one, 0), kStatusBadSize);
}

TEST(CorrelationSupport, ReversalMovesRawWords) {
  for (int n = 1; n <= 9; ++n) {
    std::vector<uint32_t> w(n);
    std::vector<uint64_t> d(n);
    for (int i = 0; i < n; ++i) {
      w[i] = 0x7fa00000u + uint32_t(i);  // signalling NaNs with payloads
      d[i] = 0x7ff4000000000000ull + uint64_t(i);
    }
    std::vector<float> f(n);
    std::vector<double> g(n);
    std::memcpy(f.data(), w.data(), 4 * n);
    std::memcpy(g.data(), d.data(), 8 * n);
    ASSERT_EQ(ReverseF32(f.data(), n), kStatusOk);
    ASSERT_EQ(ReverseF64(g.data(), n), kStatusOk);
    for (int i = 0; i < n; ++i) {
      uint32_t wi;
      uint64_t di;
      std::memcpy(&wi, &f[i], 4);
      std::memcpy(&di, &g[i], 8);
      EXPECT_EQ(wi, w[n - 1 - i]);
      EXPECT_EQ(di, d[n - 1 - i]);
    }
  }
  float f = 1;
  EXPECT_EQ(ReverseF32(nullptr, 1), kStatusNullPointer);
  EXPECT_EQ(ReverseF64(nullptr, 1), kStatusNullPointer);
  EXPECT_EQ(ReverseF32(&f, 0), kStatusBadSize);
}

}  // namespace
}  // namespace vexaperf
