// The cross-correlation entries of levels 1 to 6 and their support routines: brute-force sums on
// small integers, long-double sums on the transform road, the dispatch slots, the exported
// function at every level against numpy, and its refusal of counts beyond 32 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Numpy.h"
#include "VexaPerformance/VexaPerformance.h"
#include "XcorrTestSupport.h"
#include "dispatch/Operations.h"
#include "levels/LevelHook.h"
#include "xcorr/CrossCorrelation.h"

namespace vexaperf {
namespace {

template <typename T>
using Entry = int32_t (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, int32_t);
template <typename T>
using Spec = RealFFTSpec<T>;

// What one level binds in one precision.
template <typename T>
struct Row {
  int32_t level;
  Entry<T> entry;
  int32_t (*workSize)(const Spec<T>*, int32_t*);
  T* (*alloc)(int32_t);
  void (*alignedFree)(void*);
  int32_t (*conj)(const T*, T*, int32_t);
  int32_t (*reverse)(T*, int32_t);
  int (*create)(Spec<T>**, int, int, int);
  int (*free)(Spec<T>*);
};

#define VEXA_ROW(T, P, level, E, S, A)                                                 \
  Row<T> {                                                                             \
    level, CrossCorrelation##P##E, RealFFTWorkSize##P##S, Alloc##P##S, AlignedFree##A, \
        ConjMultiplyPack##P##S, Reverse##P##S, RealFFTCreate##P##S, RealFFTFree##P##S  \
  }
#define VEXA_ROWS(T, P)                                                     \
  {                                                                         \
    VEXA_ROW(T, P, 0, _L0, , _L0), VEXA_ROW(T, P, 1, _L1, _L1, _L1),        \
        VEXA_ROW(T, P, 3, _L3, _L3, _L3), VEXA_ROW(T, P, 4, _L4, _L4, _L4), \
        VEXA_ROW(T, P, 5, _L5, _L5, _L5), VEXA_ROW(T, P, 6, _L6, _L6, _L6)  \
  }

template <typename T>
std::vector<Row<T>> Rows() {
  if constexpr (sizeof(T) == 4)
    return VEXA_ROWS(float, F32);
  else
    return VEXA_ROWS(double, F64);
}
#undef VEXA_ROWS
#undef VEXA_ROW

// The rows of the levels this processor has; on a processor without one the test says so.
template <typename T>
std::vector<Row<T>> Supported() {
  std::vector<Row<T>> rows;
  for (const Row<T>& r : Rows<T>()) {
    if (ProcessorSupportsLevel(r.level))
      rows.push_back(r);
    else
      std::printf("level %d: not on this processor, skipped\n", r.level);
  }
  return rows;
}

template <typename T>
class Levels : public ::testing::Test {};
using Elements = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Levels, Elements);

// Direct road: every length up to 12 and first lags -14 to 14; integer inputs keep every sum
// exact, so each output equals the brute-force sum, and nothing past the window changes.
TYPED_TEST(Levels, DirectRoadEqualsBruteForceOnSmallIntegers) {
  using T = TypeParam;
  const auto rows = Supported<T>();
  std::mt19937 gen(91);
  std::uniform_int_distribution<int> v(-9, 9);
  constexpr T kGuard = T(12345);
  for (int len1 = 1; len1 <= 12; ++len1) {
    for (int len2 = 1; len2 <= 12; ++len2) {
      std::vector<T> x(len1), y(len2);
      for (auto& e : x) e = T(v(gen));
      for (auto& e : y) e = T(v(gen));
      const auto full = xcorrtest::FullSequence(xcorrtest::Widen(x.data(), len1),
                                                xcorrtest::Widen(y.data(), len2));
      for (const Row<T>& r : rows) {
        for (int low = -14; low <= 14; ++low) {
          for (int dstLen : {1, 3, 4, 7, 13, 30}) {
            std::vector<T> dst(dstLen + 1, kGuard);
            ASSERT_EQ(r.entry(x.data(), len1, y.data(), len2, dst.data(), dstLen, low), kStatusOk);
            for (int k = 0; k < dstLen; ++k) {
              const int p = low + k + len1 - 1;
              const T want = p >= 0 && p < len1 + len2 - 1 ? T(full[p]) : T(0);
              ASSERT_EQ(dst[k], want) << "level " << r.level << " len1 " << len1 << " len2 " << len2
                                      << " low " << low << " k " << k;
            }
            ASSERT_EQ(dst[dstLen], kGuard);
          }
        }
      }
    }
  }
}

// Checks before anything is written: a null pointer wins over a bad length.
TYPED_TEST(Levels, RejectsBadArgumentsWritingNothing) {
  using T = TypeParam;
  T x[3] = {1, 2, 3}, dst[3] = {7, 7, 7};
  for (const Row<T>& r : Supported<T>()) {
    EXPECT_EQ(r.entry(nullptr, 0, x, 3, dst, 3, 0), kStatusNullPointer);
    EXPECT_EQ(r.entry(x, 3, nullptr, 3, dst, 3, 0), kStatusNullPointer);
    EXPECT_EQ(r.entry(x, 3, x, 3, nullptr, 3, 0), kStatusNullPointer);
    EXPECT_EQ(r.entry(x, 0, x, 3, dst, 3, 0), kStatusBadSize);
    EXPECT_EQ(r.entry(x, 3, x, -1, dst, 3, 0), kStatusBadSize);
    EXPECT_EQ(r.entry(x, 3, x, 3, dst, 0, 0), kStatusBadSize);
    EXPECT_EQ(dst[0], T(7));
    EXPECT_EQ(dst[2], T(7));
  }
}

// The worked road choices (told apart by their allocations), length ratios 1:1 to 1:50 on both
// sides, windows before, inside and past the sequence, and a negative first lag that runs
// overlap-save on the mirrored window: every level within the bound of the long-double sums.
TYPED_TEST(Levels, TransformRoadWithinBoundOfLongDoubleSums) {
  using T = TypeParam;
  const auto rows = Supported<T>();
  const bool single = sizeof(T) == 4;
  struct Case {
    int32_t len1, len2, low, dstLen;
    int road;  // 1 transform road, 0 direct, -1 either
  };
  const std::vector<Case> worked = {
      {400, 400, 0, 384, single},  {400, 400, 0, 383, 0},    {600, 600, 0, 512, 1},
      {600, 600, 0, 511, single},  {2000, 2000, 0, 2000, 1}, {500, 20000, 0, 20000, single},
      {4000, 900, -3399, 3000, 1}, {6000, 2000, 0, 2000, 1},
  };
  struct Shape {
    int32_t len1, len2;
  };
#ifdef VEXA_LARGE_TESTS  // the long sweep: more shapes, window starts and lengths
  const Shape shapes[] = {{1000, 1000},  {1000, 3100}, {3100, 1000}, {600, 6000},  {6000, 600},
                          {200, 10000},  {10000, 200}, {3000, 9000}, {9000, 3000}, {1000, 50000},
                          {50000, 1000}, {1, 20000},   {20000, 1},   {17, 30001},  {30001, 17}};
  const double starts[] = {-0.3, -0.1, 0.0, 0.1, 0.4, 0.7, 0.95};
  const double lengths[] = {0.01, 0.2, 0.5, 1.2};
#else
  const Shape shapes[] = {{1000, 1000}, {1000, 3100}, {3100, 1000}, {600, 6000},
                          {6000, 600},  {200, 10000}, {10000, 200}};
  const double starts[] = {-0.1, 0.0, 0.4};
  const double lengths[] = {0.2, 1.2};
#endif
  std::vector<Case> cases = worked;
  for (const Shape& s : shapes) {
    const int32_t A = s.len1 + s.len2 - 1;
    for (double start : starts) {
      for (double length : lengths) {
        cases.push_back({s.len1, s.len2, int32_t(start * A) - s.len1 + 1,
                         std::max(1, int32_t(length * A)), -1});
      }
    }
  }
  uint32_t seed = 910;
  int32_t lastLen1 = 0, lastLen2 = 0;
  std::vector<T> x, y;
  std::vector<long double> full;
  for (const Case& c : cases) {
    if (c.len1 != lastLen1 || c.len2 != lastLen2) {
      x = xcorrtest::RandomSignal<T>(c.len1, seed++);
      y = xcorrtest::RandomSignal<T>(c.len2, seed++);
      full = xcorrtest::FullSequence(xcorrtest::Widen(x.data(), c.len1),
                                     xcorrtest::Widen(y.data(), c.len2));
      lastLen1 = c.len1;
      lastLen2 = c.len2;
    }
    for (const Row<T>& r : rows) {
      std::vector<T> dst(c.dstLen);
      xcorrtest::CountingHooks hooks;
      ASSERT_EQ(r.entry(x.data(), c.len1, y.data(), c.len2, dst.data(), c.dstLen, c.low),
                kStatusOk);
      EXPECT_EQ(hooks.Live(), 0);
      if (c.road >= 0) {
        EXPECT_EQ(hooks.Calls() > 0, c.road == 1)
            << "level " << r.level << " " << c.len1 << "x" << c.len2 << " " << c.dstLen;
      }
      const std::string what = "level " + std::to_string(r.level) + " " + std::to_string(c.len1) +
                               "x" + std::to_string(c.len2) + " low " + std::to_string(c.low) +
                               " len " + std::to_string(c.dstLen);
      xcorrtest::ExpectCorrelation(x, y, dst.data(), c.dstLen, c.low, full, what.c_str());
    }
  }
}

#ifdef VEXA_LARGE_TESTS
// Transforms of 2^19 and 2^20 points, where the large-order transforms take over: one pair, and
// overlap-save on both sides (the mirrored one reversed at the end). Window positions at random
// and at block edges against long-double sums of the lag alone.
TYPED_TEST(Levels, TransformRoadAtLargeOrders) {
  using T = TypeParam;
  struct Case {
    int32_t len1, len2, low, dstLen;
  } cases[] = {
      {300000, 300000, 0, 1000},             // one pair, N = 2^20
      {70000, 500000, 0, 500000},            // overlap-save, N = 2^19
      {500000, 70000, -430999, 450000},      // overlap-save on the mirrored window
      {2000, 1000000, -1999, 1001999 + 20},  // the whole sequence and trailing zeros
  };
  const auto rows = Supported<T>();
  uint32_t seed = 9300;
  std::mt19937 pick(17);
  for (const Case& c : cases) {
    const auto x = xcorrtest::RandomSignal<T>(c.len1, seed++);
    const auto y = xcorrtest::RandomSignal<T>(c.len2, seed++);
    const long double logN = std::ceil(std::log2(4.0L * (c.len1 + c.len2)));
    const long double bound = 8 * (std::numeric_limits<T>::epsilon() / 2) * logN *
                              xcorrtest::Norm2(x) * xcorrtest::Norm2(y);
    std::vector<int32_t> ks = {0, 1, c.dstLen - 1};
    for (int32_t k = 4095; k < c.dstLen; k += 65536) ks.insert(ks.end(), {k - 1, k});
    for (int i = 0; i < 200; ++i) ks.push_back(int32_t(pick() % uint32_t(c.dstLen)));
    std::vector<long double> want;
    for (int32_t k : ks) {
      const int64_t lag = int64_t(c.low) + k;
      long double s = 0;
      for (int64_t i = std::max<int64_t>(0, -lag); i < std::min<int64_t>(c.len1, c.len2 - lag); ++i)
        s += (long double)x[i] * y[i + lag];
      want.push_back(s);
    }
    for (const Row<T>& r : rows) {
      std::vector<T> dst(c.dstLen, T(9));
      ASSERT_EQ(r.entry(x.data(), c.len1, y.data(), c.len2, dst.data(), c.dstLen, c.low),
                kStatusOk);
      for (size_t q = 0; q < ks.size(); ++q)
        ASSERT_LE(std::fabs((long double)dst[ks[q]] - want[q]), bound)
            << "level " << r.level << " " << c.len1 << "x" << c.len2 << " k " << ks[q];
    }
  }
}
#endif

// Every allocation of the transform road failing in turn at every level: a failure is reported
// (-9) and leaves NaN in the window, never stale values; a failed work buffer is no failure;
// nothing stays allocated.
TYPED_TEST(Levels, TransformRoadFailuresAreReported) {
  using T = TypeParam;
  const auto x = xcorrtest::RandomSignal<T>(3000, 1), y = xcorrtest::RandomSignal<T>(3000, 2);
  for (const Row<T>& r : Supported<T>()) {
    std::vector<T> good(3100);
    ASSERT_EQ(r.entry(x.data(), 3000, y.data(), 3000, good.data(), 3100, 0), kStatusOk);
    int failures = 0;
    for (int fail = 1; fail <= 6; ++fail) {
      std::vector<T> dst(3100, T(5));
      xcorrtest::CountingHooks hooks(fail);
      const int32_t status = r.entry(x.data(), 3000, y.data(), 3000, dst.data(), 3100, 0);
      EXPECT_EQ(hooks.Live(), 0);
      for (int k = 3000; k < 3100; ++k) ASSERT_EQ(dst[k], T(0));
      if (status == kStatusOk) {
        EXPECT_EQ(0, std::memcmp(dst.data(), good.data(), 3000 * sizeof(T))) << r.level;
        continue;
      }
      ++failures;
      EXPECT_EQ(status, kStatusNoMemory) << r.level << " " << fail;
      for (int k = 0; k < 3000; ++k) ASSERT_TRUE(std::isnan(dst[k])) << r.level << " " << k;
    }
    EXPECT_GE(failures, 2) << r.level;  // at least the record and the data buffer
  }
}

// Slot i holds level i's entry, slot 2 the level-3 entry, slots 7 and 8 none; the dispatched
// operation at each level gives that entry's bits.
TYPED_TEST(Levels, DispatchSlotsHoldTheirLevelsEntries) {
  using T = TypeParam;
  const auto table = [] {
    if constexpr (sizeof(T) == 4)
      return CrossCorrelationF32Table;
    else
      return CrossCorrelationF64Table;
  }();
  const auto rows = Rows<T>();
  for (const Row<T>& r : rows) EXPECT_EQ(table[r.level], r.entry) << r.level;
  EXPECT_EQ(table[2], rows[2].entry);  // level 3
  EXPECT_EQ(table[7], nullptr);
  EXPECT_EQ(table[8], nullptr);

  const auto x = xcorrtest::RandomSignal<T>(900, 3), y = xcorrtest::RandomSignal<T>(700, 4);
  for (int32_t dstLen : {300, 1600}) {  // direct, transform road
    for (int32_t level = 0; level < kCpuLevelCount; ++level) {
      if (!ProcessorSupportsLevel(level)) continue;
      std::vector<T> want(dstLen), got(dstLen);
      ASSERT_EQ(table[level](x.data(), 900, y.data(), 700, want.data(), dstLen, -899), kStatusOk);
      ScopedCpuLevel scope(level);
      int32_t status;
      if constexpr (sizeof(T) == 4)
        status = CrossCorrelationF32(x.data(), 900, y.data(), 700, got.data(), dstLen, -899);
      else
        status = CrossCorrelationF64(x.data(), 900, y.data(), 700, got.data(), dstLen, -899);
      ASSERT_EQ(status, kStatusOk);
      EXPECT_EQ(0, std::memcmp(got.data(), want.data(), dstLen * sizeof(T))) << level;
    }
  }
}

// Work-size query of each level: null arguments, records of another kind, level or a released
// one, a record without work bytes (0, not 64), and a real record of the level.
TYPED_TEST(Levels, WorkSizeQuery) {
  using T = TypeParam;
  const auto rows = Rows<T>();
  for (const Row<T>& r : Supported<T>()) {
    Spec<T>* spec = nullptr;
    ASSERT_EQ(r.create(&spec, 12, kScaleInverseByN, 0), kStatusOk);
    int32_t bytes = -1;
    ASSERT_EQ(r.workSize(spec, &bytes), kStatusOk);
    EXPECT_EQ(bytes, spec->workBytes > 0 ? spec->workBytes + 64 : 0) << r.level;
    EXPECT_EQ(r.workSize(spec, nullptr), kStatusNullPointer);
    EXPECT_EQ(r.workSize(nullptr, &bytes), kStatusNullPointer);
    Spec<T> copy;
    std::memcpy(&copy, spec, sizeof copy);
    copy.workBytes = 0;
    bytes = -1;
    EXPECT_EQ(r.workSize(&copy, &bytes), kStatusOk);
    EXPECT_EQ(bytes, 0);
    copy.workBytes = 100;
    EXPECT_EQ(r.workSize(&copy, &bytes), kStatusOk);
    EXPECT_EQ(bytes, 164);
    copy.kind = 0;  // what a release leaves
    bytes = -1;
    EXPECT_EQ(r.workSize(&copy, &bytes), kStatusBadSpec) << r.level;
    EXPECT_EQ(bytes, -1);
    copy.kind = sizeof(T) == 4 ? kRealFFTKindF64 : kRealFFTKindF32;
    EXPECT_EQ(r.workSize(&copy, &bytes), kStatusBadSpec) << r.level;
    // A record another level laid out (levels 5 and 6 share theirs).
    const Row<T>& other = r.level == 0 ? rows[1] : rows[0];
    EXPECT_EQ(other.workSize(spec, &bytes), kStatusBadSpec) << r.level;
    EXPECT_EQ(r.free(spec), kStatusOk);
  }
}

// Typed allocation of each level: null for counts of 0 or less and for byte counts from 2^31,
// without asking the allocator; otherwise a 64-byte-aligned block of the level's wrappers.
TYPED_TEST(Levels, TypedAllocation) {
  using T = TypeParam;
  const int32_t firstTooLarge = int32_t(0x80000000u / sizeof(T));
  for (const Row<T>& r : Supported<T>()) {
    {
      xcorrtest::CountingHooks hooks;
      for (int32_t n :
           {0, -1, INT32_MIN, firstTooLarge, firstTooLarge + 1, INT32_MAX, int32_t(0x40000001)})
        EXPECT_EQ(r.alloc(n), nullptr) << r.level << " " << n;
      EXPECT_EQ(hooks.Calls(), 0) << r.level;
    }
    xcorrtest::CountingHooks hooks;
    T* p = r.alloc(33);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    for (int i = 0; i < 33; ++i) p[i] = T(i);  // the whole block is writable
    EXPECT_EQ(hooks.Live(), 1);
    r.alignedFree(p);
    EXPECT_EQ(hooks.Live(), 0);
  }
}

// Conjugate multiply of n = 1, 2, odd and even n: levels 0 to 5 give identical bits; level 6
// equals the fused model (one rounding per part) and agrees with level 0 within a few ulps.
TYPED_TEST(Levels, ConjugateMultiplyAcrossLevels) {
  using T = TypeParam;
  const auto rows = Supported<T>();
  const T u = std::numeric_limits<T>::epsilon() / 2;
  for (int32_t n : {1, 2, 3, 4, 5, 8, 9, 16, 17, 64, 65}) {
    const auto a = xcorrtest::RandomSignal<T>(n, 100 + n);
    const auto b0 = xcorrtest::RandomSignal<T>(n + 1, 200 + n);  // one guard element
    std::vector<T> ref = b0;
    ASSERT_EQ(rows[0].conj(a.data(), ref.data(), n), kStatusOk);
    for (const Row<T>& r : rows) {
      std::vector<T> b = b0;
      ASSERT_EQ(r.conj(a.data(), b.data(), n), kStatusOk);
      EXPECT_EQ(b[n], b0[n]) << "guard, level " << r.level;
      if (r.level < 6) {
        EXPECT_EQ(0, std::memcmp(b.data(), ref.data(), n * sizeof(T))) << r.level << " n " << n;
        continue;
      }
      EXPECT_EQ(b[0], a[0] * b0[0]);
      if (n % 2 == 0) {
        EXPECT_EQ(b[n - 1], b0[n - 1] * a[n - 1]);
      }
      for (int32_t t = 0; t < (n - 1) / 2; ++t) {
        const T ar = a[2 * t + 1], ai = a[2 * t + 2], br = b0[2 * t + 1], bi = b0[2 * t + 2];
        const T re = std::fma(ar, br, T(ai * bi)), im = std::fma(ai, br, -T(ar * bi));
        EXPECT_EQ(b[2 * t + 1], re) << n << " pair " << t;
        EXPECT_EQ(b[2 * t + 2], im) << n << " pair " << t;
        const T scale =
            std::fabs(ar * br) + std::fabs(ai * bi) + std::fabs(ar * bi) + std::fabs(ai * br);
        EXPECT_LE(std::fabs(b[2 * t + 1] - ref[2 * t + 1]), 4 * u * scale);
        EXPECT_LE(std::fabs(b[2 * t + 2] - ref[2 * t + 2]), 4 * u * scale);
      }
    }
  }
  T one = 1;
  for (const Row<T>& r : rows) {
    EXPECT_EQ(r.conj(nullptr, &one, 1), kStatusNullPointer);
    EXPECT_EQ(r.conj(&one, nullptr, 0), kStatusNullPointer);
    EXPECT_EQ(r.conj(&one, &one, 0), kStatusBadSize);
  }
}

// Reversal at each level moves raw words: signalling and quiet NaNs with payloads, -0 and
// denormals arrive unchanged; odd counts keep the middle element.
TYPED_TEST(Levels, ReversalKeepsEveryBitPattern) {
  using T = TypeParam;
  using Word = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  const Word patterns[] = {
      sizeof(T) == 4 ? Word(0x7F800001u) : Word(0x7FF0000000000001ull),  // signalling NaN
      sizeof(T) == 4 ? Word(0xFFC12345u) : Word(0xFFF8123456789ABCull),  // negative quiet NaN
      Word(1) << (sizeof(T) * 8 - 1),                                    // -0
      Word(3)};                                                          // denormal
  for (const Row<T>& r : Supported<T>()) {
    for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 31, 33, 64}) {
      std::vector<Word> words(n + 2);
      for (int32_t i = 0; i < n + 2; ++i)
        words[i] = i % 3 == 0 ? patterns[i / 3 % 4] : Word(0x3F000000u + i);
      const std::vector<Word> before = words;
      ASSERT_EQ(r.reverse(reinterpret_cast<T*>(words.data() + 1), n), kStatusOk);
      EXPECT_EQ(words[0], before[0]);
      EXPECT_EQ(words[n + 1], before[n + 1]);
      for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(words[1 + i], before[n - i]) << "level " << r.level << " n " << n << " i " << i;
    }
    T v = 1;
    EXPECT_EQ(r.reverse(nullptr, 1), kStatusNullPointer);
    EXPECT_EQ(r.reverse(&v, 0), kStatusBadSize);
  }
}

// The exported function through the internal level hook: numpy's correlate is the oracle at
// every level, on both roads.
TYPED_TEST(Levels, ExportedFunctionMatchesNumpyAtEveryLevel) {
  using T = TypeParam;
  const char* dtype = sizeof(T) == 4 ? "np.float32" : "np.float64";
  struct Shape {
    size_t na, nb, nd;
  } shapes[] = {{5, 9, 12},         {300, 40, 50},       {400, 400, 384},   {600, 600, 512},
                {2000, 2000, 2100}, {500, 20000, 20000}, {9000, 2500, 2500}};
  vexatest::Numpy np;
  uint32_t seed = 9100;
  for (const Shape& s : shapes) {
    const auto a = xcorrtest::RandomSignal<T>(s.na, seed++);
    const auto b = xcorrtest::RandomSignal<T>(s.nb, seed++);
    np.Write("a", a);
    np.Write("b", b);
    const std::string script =
        std::string("a=np.fromfile(d+'a',") + dtype + ").astype(np.longdouble)\n" +
        "b=np.fromfile(d+'b'," + dtype + ").astype(np.longdouble)\n" +
        "c=np.correlate(b,a,'full')[len(a)-1:]\n" + "r=np.zeros(" + std::to_string(s.nd) +
        ",dtype=np.longdouble)\n" + "m=min(len(c),len(r))\nr[:m]=c[:m]\n" +
        "r.astype(np.float64).tofile(d+'r')\n";
    ASSERT_EQ(np.Run(script), 0);
    const auto want = np.Read<double>("r");
    ASSERT_EQ(want.size(), s.nd);
    const long double logN = std::ceil(std::log2((long double)(4 * (s.na + s.nb))));
    const double bound = double(8 * (std::numeric_limits<T>::epsilon() / 2) * logN *
                                xcorrtest::Norm2(a) * xcorrtest::Norm2(b));
    for (int32_t level = 0; level < kCpuLevelCount; ++level) {
      if (!ProcessorSupportsLevel(level)) continue;
      ScopedCpuLevel scope(level);
      std::vector<T> dst(s.nd, T(9));
      VexaPerformance::CrossCorrelation(a.data(), a.size(), b.data(), b.size(), dst.data(),
                                        dst.size());
      for (size_t k = 0; k < s.nd; ++k)
        ASSERT_NEAR(double(dst[k]), want[k], bound)
            << "level " << level << " " << s.na << "x" << s.nb << " k " << k;
    }
  }
}

// Counts that are no positive 32-bit value are refused before narrowing: 2^32 + 5 would
// otherwise correlate 5 elements, 2^31 would be refused only by accident of its sign.
TYPED_TEST(Levels, ExportedFunctionRefusesCountsBeyond32Bits) {
  using T = TypeParam;
  const auto a = xcorrtest::RandomSignal<T>(8, 1), b = xcorrtest::RandomSignal<T>(8, 2);
  const size_t big[] = {size_t(1) << 31, (size_t(1) << 32) + 5, (size_t(1) << 32) + 8};
  for (int32_t level = 0; level < kCpuLevelCount; ++level) {
    if (!ProcessorSupportsLevel(level)) continue;
    ScopedCpuLevel scope(level);
    for (size_t n : big) {
      for (int which = 0; which < 3; ++which) {
        std::vector<T> dst(8, T(7));
        VexaPerformance::CrossCorrelation(a.data(), which == 0 ? n : 8, b.data(),
                                          which == 1 ? n : 8, dst.data(), which == 2 ? n : 8);
        for (T v : dst) ASSERT_EQ(v, T(7)) << "level " << level << " count " << n << " " << which;
      }
    }
    std::vector<T> dst(8, T(7));  // and the same call with fitting counts does write
    VexaPerformance::CrossCorrelation(a.data(), 8, b.data(), 8, dst.data(), 8);
    EXPECT_NE(dst[0], T(7));
  }
}

}  // namespace
}  // namespace vexaperf
