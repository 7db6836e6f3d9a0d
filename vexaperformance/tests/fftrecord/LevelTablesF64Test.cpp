// The double-precision records of levels 1, 2, 4, 5 and 6: worked layouts and size figures, the
// stage plans, every table value against an independent evaluation laid out from the ordering
// rules, the recombination tables against long-double FFTW, and identical records at levels 5/6.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "FFTHarness.h"
#include "LevelTableOracle.h"
#include "fftrecord/LevelTablesF64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using namespace leveltest;

#ifdef VEXA_LARGE_TESTS
constexpr bool kLarge = true;
#else
constexpr bool kLarge = false;
#endif
bool InThisRun(int order) { return (order >= 23) == kLarge; }

using CreateFn = int (*)(RealFFTSpecF64**, int, int, int);
using InitFn = int (*)(RealFFTSpecF64**, int, int, int, uint8_t*, uint8_t*);
using SizeFn = int (*)(int, int, int, int*, int*, int*);
using FreeFn = int (*)(RealFFTSpecF64*);
const CreateFn kCreate[7] = {nullptr,
                             RealFFTCreateF64_L1,
                             RealFFTCreateF64_L2,
                             RealFFTCreateF64_L3,
                             RealFFTCreateF64_L4,
                             RealFFTCreateF64_L5,
                             RealFFTCreateF64_L6};
const InitFn kInit[7] = {nullptr,           RealFFTInitF64_L1, RealFFTInitF64_L2, RealFFTInitF64_L3,
                         RealFFTInitF64_L4, RealFFTInitF64_L5, RealFFTInitF64_L6};
const SizeFn kSize[7] = {nullptr,
                         RealFFTGetSizeF64_L1,
                         RealFFTGetSizeF64_L2,
                         RealFFTGetSizeF64_L3,
                         RealFFTGetSizeF64_L4,
                         RealFFTGetSizeF64_L5,
                         RealFFTGetSizeF64_L6};
const FreeFn kFree[7] = {nullptr,           RealFFTFreeF64_L1, RealFFTFreeF64_L2, RealFFTFreeF64_L3,
                         RealFFTFreeF64_L4, RealFFTFreeF64_L5, RealFFTFreeF64_L6};
const int kLevels[] = {1, 2, 4, 5, 6};
// First order with two-level recombination tables, with the decomposition, and lanes.
const int kTwoLevelFrom[7] = {0, 18, 17, 18, 19, 17, 17};
const int kLargeFrom[7] = {0, 16, 18, 14, 18, 19, 19};
const int kLanes[7] = {0, 2, 2, 0, 2, 4, 4};
const int32_t* const kSplit[7] = {nullptr,           kSplitOrderF64_L1, kSplitOrderF64_L2, nullptr,
                                  kSplitOrderF64_L4, kSplitOrderF64_L5, kSplitOrderF64_L6};
const int32_t* const kBlock[7] = {nullptr,
                                  kColumnBlockOrderF64_L1,
                                  kColumnBlockOrderF64_L2,
                                  nullptr,
                                  kColumnBlockOrderF64_L4,
                                  kColumnBlockOrderF64_L5,
                                  kColumnBlockOrderF64_L6};

struct Record {
  Record(int level, int order, int flag = 8) : level(level) {
    EXPECT_EQ(kCreate[level](&spec, order, flag, 0), kStatusOk) << level << " " << order;
  }
  ~Record() {
    if (spec) {
      EXPECT_EQ(kFree[level](spec), kStatusOk);
    }
  }
  int64_t Off(const void* p) const {
    return p ? reinterpret_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(spec) : -1;
  }
  int level;
  RealFFTSpecF64* spec = nullptr;
};

int64_t RecombineBytes(int level, int order) {
  const int64_t N = int64_t(1) << order;
  return order >= kTwoLevelFrom[level] ? Ceil64(16 * (512 + N / 2048)) : 4 * N;
}

TEST(LevelTablesF64, WorkedLayouts) {
  struct Row {
    int level, order;
    int64_t twiddles, stage0, stage1, work;
  } rows[] = {
      {1, 6, -1, -1, -1, 0},
      {1, 7, 256, -1, -1, 1024},
      {1, 16, 32960, 65728, -1, 32768},
      {1, 24, 12480, 307392, 45248, 262144},
      {1, 28, 135360, 4460736, 266432, 262144},
      {2, 18, 131264, 164032, -1, 32768},
      {2, 21, 5312, 136384, -1, 131072},
      {4, 18, 131264, 164032, -1, 32768},
      {4, 28, 525504, 4752576, 558272, 131072},
      {5, 5, -1, -1, -1, 0},
      {6, 7, -1, -1, -1, 0},
      {5, 8, 320, -1, -1, 2048},
      {6, 19, 2240, 264384, -1, 262144},
      {5, 28, 525504, 5244096, 1049792, 524288},
  };
  for (const Row& r : rows) {
    if (!InThisRun(r.order)) continue;
    SCOPED_TRACE(::testing::Message() << "level " << r.level << " order " << r.order);
    int spec = 0, init = 0, work = 0;
    ASSERT_EQ(kSize[r.level](r.order, 8, 0, &spec, &init, &work), kStatusOk);
    EXPECT_EQ(work, r.work > 0 ? r.work + 64 : 0);
    Record rec(r.level, r.order);
    const RealFFTSpecF64* s = rec.spec;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(RecordLayout(s), RealFFTLayoutOfLevel(r.level));
    EXPECT_EQ(s->workBytes, r.work);
    EXPECT_EQ(rec.Off(s->bitReversal), r.twiddles < 0 ? -1 : 144);
    EXPECT_EQ(rec.Off(s->twiddles), r.twiddles);
    EXPECT_EQ(rec.Off(s->stageTwiddles[0]), r.stage0);
    EXPECT_EQ(rec.Off(s->stageTwiddles[1]), r.stage1);
    EXPECT_EQ(s->stageTwiddles[2], nullptr);
    EXPECT_EQ(s->blockTwiddles, nullptr);
    for (double* c : s->columnTwiddles) EXPECT_EQ(c, nullptr);
    const int m = r.order - 1;
    int64_t fwd = 192;
    if (r.stage0 >= 0)
      fwd = r.stage0 + (int64_t(8) << m);
    else if (r.twiddles >= 0)
      fwd = r.twiddles + (int64_t(16) << m);
    EXPECT_EQ(rec.Off(s->recombineForward), fwd);
    EXPECT_EQ(rec.Off(s->recombineInverse), fwd + RecombineBytes(r.level, r.order));
    EXPECT_LE(rec.Off(s->recombineInverse) + RecombineBytes(r.level, r.order) + 63, spec);
  }
}

TEST(LevelTablesF64, StagePlansFollowTheirRules) {
  if (kLarge) GTEST_SKIP();
  // First pass; twiddled stages, m = 6 .. 17 ("" where the level never runs that order).
  const char* level1[] = {"4;44",  "8;44",   "8;84",   "8;88", "8;844", "8;884",
                          "8;888", "8;8844", "8;8884", "",     "",      ""};
  const char* level2[] = {"8;8",   "4;48",   "4;88",   "8;88",   "4;848",   "8;848",
                          "8;888", "8;8448", "8;8848", "8;8888", "8;88448", ""};
  const char* level5[] = {"",        "8;44",   "8;84",     "8;88",    "8;844",     "4;8444",
                          "4;44444", "4;8884", "4;444444", "4;88484", "4;4444444", "4;884844"};
  for (int level : kLevels)
    for (int m = 6; m <= 17; ++m) {
      const char* want = level == 1 ? level1[m - 6] : level <= 4 ? level2[m - 6] : level5[m - 6];
      if (!*want) continue;
      int first = 0, radices[16];
      const int n = MixedRadixPlanF64(level, m, &first, radices);
      std::string got = std::to_string(1 << first) + ";";
      for (int i = 0; i < n; ++i) got += char('0' + radices[i]);
      EXPECT_EQ(got, want) << level << " " << m;
    }
}

std::vector<double> SineOf(int order, int* s) {
  *s = order <= 10 ? 10 : order;
  std::vector<double> T(size_t((1 << *s) / 4 + 1));
  if (order <= 10)
    std::copy(kSineTable1024F64, kSineTable1024F64 + 257, T.begin());
  else
    BuildSineTableF64(order, reinterpret_cast<uint8_t*>(T.data()));
  return T;
}

// The mixed-radix table from its plan: stage, group of lanes, multiple.
Expected MixedRadixExpected(int level, int m) {
  Expected ex;
  int first = 0, radices[16];
  const int n = MixedRadixPlanF64(level, m, &first, radices);
  for (int i = 0, done = first; i < n; ++i) {
    const int e = done + (radices[i] == 8 ? 3 : 2);
    for (int64_t j = 0; j < (int64_t(1) << e) / radices[i]; j += kLanes[level])
      for (int t = 1; t < radices[i]; ++t) ex.Group(e, t, j, kLanes[level]);
    done = e;
  }
  return ex;
}

// Level 3: the level-0 tables on the kernel path, radix-4 column stages for its large orders.
TEST(LevelTablesF64, LevelThreeWorkedLayouts) {
  struct Row {
    int order;
    int64_t twiddles, block, stage0, stage1, stage2, forward, work;
  } rows[] = {
      {6, -1, -1, -1, -1, -1, 192, 0},
      {7, 256, -1, -1, -1, -1, 1088, 0},
      {14, 8384, 57600, -1, -1, -1, 90368, 0},
      {15, 1280, -1, 13632, -1, -1, 275776, 32768},
      {26, 132288, -1, 9051392, 662784, 138496, 545922304, 65536},
  };
  for (const Row& r : rows) {
    if (!InThisRun(r.order)) continue;
    SCOPED_TRACE(::testing::Message() << "order " << r.order);
    int spec = 0, init = 0, work = 0;
    ASSERT_EQ(RealFFTGetSizeF64_L3(r.order, 8, 0, &spec, &init, &work), kStatusOk);
    EXPECT_EQ(work, r.work > 0 ? r.work + 64 : 0);
    Record rec(3, r.order);
    const RealFFTSpecF64* s = rec.spec;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(RecordLayout(s), 3);
    EXPECT_EQ(s->workBytes, r.work);
    EXPECT_EQ(rec.Off(s->bitReversal), r.twiddles < 0 ? -1 : 144);
    EXPECT_EQ(rec.Off(s->twiddles), r.twiddles);
    EXPECT_EQ(rec.Off(s->blockTwiddles), r.block);
    EXPECT_EQ(rec.Off(s->stageTwiddles[0]), r.stage0);
    EXPECT_EQ(rec.Off(s->stageTwiddles[1]), r.stage1);
    EXPECT_EQ(rec.Off(s->stageTwiddles[2]), r.stage2);
    EXPECT_EQ(rec.Off(s->recombineForward), r.forward);
    EXPECT_LE(rec.Off(s->recombineInverse) + RecombineBytes(3, r.order) + 63, spec);
    if (r.stage0 > 0) {
      // Block 0, stage 0, column 0 starts with W^0 = (1, +0).
      EXPECT_EQ(s->stageTwiddles[0][0], 1.0);
      EXPECT_EQ(s->stageTwiddles[0][1], 0.0);
      EXPECT_FALSE(std::signbit(s->stageTwiddles[0][1]));
    }
  }
  // Kernel path and recombination tables: the level-0 builders' bytes.
  if (kLarge) return;
  for (int order : {6, 7, 11}) {
    RealFFTSpecF64* zero = nullptr;
    ASSERT_EQ(RealFFTCreateF64(&zero, order, 8, 0), kStatusOk);
    Record three(3, order);
    const auto* a = reinterpret_cast<const uint8_t*>(zero);
    const auto* b = reinterpret_cast<const uint8_t*>(three.spec);
    const void* first = three.spec->twiddles ? static_cast<const void*>(three.spec->twiddles)
                                             : three.spec->recombineForward;
    const int64_t from = three.Off(first);
    const int64_t end = three.Off(three.spec->recombineInverse) + RecombineBytes(3, order);
    EXPECT_EQ(std::memcmp(a + from, b + from, size_t(end - from)), 0) << order;
    EXPECT_EQ(RealFFTFreeF64(zero), kStatusOk);
  }
}

// Every level-3 stage table, laid out from the ordering rule: block, radix-4 stage, sub-block,
// column, then W^x, W^2x, W^3x.
TEST(LevelTablesF64, LevelThreeStageValues) {
  for (int order : {15, 16, 20, 21, 23}) {
    if (!InThisRun(order)) continue;
    SCOPED_TRACE(::testing::Message() << "order " << order);
    int s = 0;
    const std::vector<double> T = SineOf(order, &s);
    Record rec(3, order);
    for (int depth = 0, k = order - 1; depth < 3 && rec.spec->stageTwiddles[depth]; ++depth) {
      const int Y = kSplitOrderF64_L3[k - 7], B = kColumnBlockOrderF64_L3[k - 7], r = k - Y;
      const int64_t A = int64_t(1) << r, C = int64_t(1) << (B - Y);
      Expected ex;
      for (int64_t b = 0; b < A / C; ++b)
        for (int i = 0; i < Y / 2; ++i)
          for (int64_t u = 0; u < (int64_t(1) << (2 * i)); ++u)
            for (int64_t c = b * C; c < (b + 1) * C; ++c)
              for (int t = 1; t <= 3; ++t) ex.Group(r + 2 * i + 2, t, c + u * A, 1);
      EXPECT_EQ(ex.v.size(), size_t(2) * ((int64_t(1) << Y) - 1) * A);
      ExpectFromSine(rec.spec->stageTwiddles[depth], ex, T, 0x1p-52L, "stage table");
      k = r;
    }
  }
}

TEST(LevelTablesF64, TwiddleAndStageValues) {
  struct Case {
    int level, order;
  } cases[] = {{1, 7},  {2, 8},  {4, 9},  {5, 8},  {6, 13}, {1, 15}, {2, 17},
               {4, 12}, {1, 16}, {1, 20}, {2, 21}, {4, 19}, {5, 19}, {6, 22},
               {1, 24}, {2, 26}, {4, 26}, {5, 23}, {6, 25}};
  for (const Case& c : cases) {
    if (!InThisRun(c.order)) continue;
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " order " << c.order);
    int s = 0;
    const std::vector<double> T = SineOf(c.order, &s);
    Record rec(c.level, c.order);
    const RealFFTSpecF64* spec = rec.spec;
    ASSERT_NE(spec->twiddles, nullptr);
    const int m = c.order - 1;
    // The innermost row order, from the split tables.
    int g = m;
    for (int k = m, depth = 0; depth < 2 && spec->stageTwiddles[depth]; ++depth) {
      g = k - kSplit[c.level][k - 7];
      k = g;
    }
    const Expected mr = MixedRadixExpected(c.level, g);
    int first = 0, radices[16];
    MixedRadixPlanF64(c.level, g, &first, radices);
    EXPECT_EQ(mr.v.size(), ((size_t(1) << g) - (size_t(1) << first)) * 2);
    ExpectFromSine(spec->twiddles, mr, T, 0x1p-52L, "twiddles");
    for (size_t i = mr.v.size(); i < (size_t(2) << g); ++i) ASSERT_EQ(spec->twiddles[i], 0.0) << i;
    for (int depth = 0, k = m; depth < 2 && spec->stageTwiddles[depth]; ++depth) {
      const int Y = kSplit[c.level][k - 7], B = kBlock[c.level][k - 7];
      const Expected st = StageExpected(k, Y, B, kLanes[c.level]);
      EXPECT_EQ(st.v.size(), ((size_t(1) << (Y - 1)) - 1) * (size_t(1) << (k - Y)) * 2);
      ExpectFromSine(spec->stageTwiddles[depth], st, T, 0x1p-52L, "stage table");
      k -= Y;
    }
  }
}

// Long-double FFTW: complex DFT of the packed input and the r2c spectrum.
std::vector<std::complex<long double>> ComplexDFT(std::vector<std::complex<long double>> z) {
  std::vector<std::complex<long double>> out(z.size());
  fftwl_plan p =
      fftwl_plan_dft_1d(int(z.size()), reinterpret_cast<fftwl_complex*>(z.data()),
                        reinterpret_cast<fftwl_complex*>(out.data()), FFTW_FORWARD, FFTW_ESTIMATE);
  fftwl_execute(p);
  fftwl_destroy_plan(p);
  return out;
}
std::vector<std::complex<long double>> RealDFT(std::vector<long double> x) {
  std::vector<std::complex<long double>> out(x.size() / 2 + 1);
  fftwl_plan p = fftwl_plan_dft_r2c_1d(int(x.size()), x.data(),
                                       reinterpret_cast<fftwl_complex*>(out.data()), FFTW_ESTIMATE);
  fftwl_execute(p);
  fftwl_destroy_plan(p);
  return out;
}

// The real-from-half-length formula with each table's W_N^k applied to the complex DFT of the
// packed input, against the r2c spectrum for k = 1 .. N/4.
TEST(LevelTablesF64, RecombinationTablesGiveFFTWsSpectrum) {
  for (int order : {6, 8, 12, 16, 17, 18, 19, 20, 23}) {
    if (!InThisRun(order)) continue;
    const int64_t N = int64_t(1) << order, n = N / 2, q = N / 4;
    const std::vector<double> x = fftest::RandomSignal<double>(size_t(N), 700 + uint64_t(order));
    std::vector<long double> xl(x.begin(), x.end());
    std::vector<std::complex<long double>> z(static_cast<size_t>(n));
    for (int64_t j = 0; j < n; ++j) z[size_t(j)] = {xl[size_t(2 * j)], xl[size_t(2 * j + 1)]};
    const auto Z = ComplexDFT(z);
    const auto X = RealDFT(xl);
    for (int level : kLevels) {
      if (order < (level >= 5 ? 5 : 6)) continue;
      SCOPED_TRACE(::testing::Message() << "level " << level << " order " << order);
      Record rec(level, order);
      const bool twoLevel = order >= kTwoLevelFrom[level];
      // Ascending pairs: the first parts of a and a + 1, then their second parts.
      auto at = [](const double* t, int64_t a) {
        const int64_t p = (a - 1) / 2, i = (a - 1) % 2;
        return std::complex<long double>(t[4 * p + i], t[4 * p + 2 + i]);
      };
      for (bool forward : {true, false}) {
        const double* t = forward ? rec.spec->recombineForward : rec.spec->recombineInverse;
        long double err = 0, norm = 0;
        for (int64_t k = 1; k <= q; ++k) {
          std::complex<long double> W;
          if (twoLevel) {
            const int64_t u = (k - 1) / 512, v = k - 512 * u;
            W = at(t, v) * std::complex<long double>(t[1024 + 2 * u], t[1024 + 2 * u + 1]);
          } else if (forward) {
            const auto e = at(t, k);
            W = {2 * e.real(), 2 * e.imag() - 1};
          } else {
            W = at(t, k);
          }
          const auto a = Z[size_t(k % n)], b = std::conj(Z[size_t(n - k)]);
          const auto Xk = 0.5L * (a + b) - 0.5L * std::complex<long double>(0, 1) * W * (a - b);
          err += std::norm(Xk - X[size_t(k)]);
          norm += std::norm(X[size_t(k)]);
        }
        EXPECT_LE(double(std::sqrt(err / norm)), 2 * 0x1p-53 * order)
            << (forward ? "forward" : "inverse");
      }
    }
  }
}

TEST(LevelTablesF64, RecordsFitTheirReservationsAndInitEqualsCreate) {
  for (int level : {1, 2, 3, 4, 5, 6})
    for (int order = 0; order <= (level == 3 ? 27 : 28); ++order) {
      if (!InThisRun(order)) continue;
      SCOPED_TRACE(::testing::Message() << "level " << level << " order " << order);
      int bytes = 0, init = 0, work = 0;
      ASSERT_EQ(kSize[level](order, 8, 0, &bytes, &init, &work), kStatusOk);
      Record rec(level, order);
      const RealFFTSpecF64* s = rec.spec;
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(work, s->workBytes > 0 ? s->workBytes + 64 : 0);
      EXPECT_EQ(s->twiddles != nullptr, order >= (level >= 5 ? 8 : 7));
      EXPECT_EQ(s->stageTwiddles[0] != nullptr, order >= kLargeFrom[level] + (level == 3));
      if (order <= (level >= 5 ? 4 : 5)) {
        EXPECT_EQ(s->recombineForward, nullptr);
        continue;
      }
      const int64_t end = rec.Off(s->recombineInverse) + RecombineBytes(level, order);
      EXPECT_LE(end + 63, bytes);
      // Init into caller memory gives the same tables, from the twiddles (or the recombination
      // tables) on.
      if (order > 24) continue;
      std::vector<uint8_t> mem(size_t(bytes), 0xAB), buf(size_t(init) + 1, 0xCD);
      RealFFTSpecF64* a = nullptr;
      ASSERT_EQ(kInit[level](&a, order, 8, 0, mem.data(), init ? buf.data() : nullptr), kStatusOk);
      const void* from = s->twiddles ? static_cast<const void*>(s->twiddles) : s->recombineForward;
      const int64_t start = rec.Off(from);
      EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(a) + start,
                            reinterpret_cast<const uint8_t*>(s) + start, size_t(end - start)),
                0);
      EXPECT_EQ(std::memcmp(a, s, 32), 0);
      EXPECT_EQ(RecordLayout(a), RealFFTLayoutOfLevel(level));
      EXPECT_EQ(kFree[level](a), kStatusOk);
    }
}

TEST(LevelTablesF64, LevelsFiveAndSixBuildIdenticalRecords) {
  for (int order : {5, 8, 14, 18, 19, 22, 26, 28}) {
    if (!InThisRun(order)) continue;
    SCOPED_TRACE(::testing::Message() << "order " << order);
    Record five(5, order), six(6, order);
    const RealFFTSpecF64 *a = five.spec, *b = six.spec;
    EXPECT_EQ(std::memcmp(a, b, 40), 0);
    const uint8_t* first = reinterpret_cast<const uint8_t*>(
        a->twiddles ? static_cast<const void*>(a->twiddles) : a->recombineForward);
    const int64_t start = five.Off(first);
    EXPECT_EQ(start,
              six.Off(b->twiddles ? static_cast<const void*>(b->twiddles) : b->recombineForward));
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(five.Off(a->stageTwiddles[d]), six.Off(b->stageTwiddles[d]));
    const int64_t end = five.Off(a->recombineInverse) + RecombineBytes(5, order);
    EXPECT_EQ(six.Off(b->recombineInverse) + RecombineBytes(6, order), end);
    EXPECT_EQ(std::memcmp(first, reinterpret_cast<const uint8_t*>(b) + start, size_t(end - start)),
              0);
  }
}

TEST(LevelTablesF64, WorkedValues) {
  if (kLarge) GTEST_SKIP();
  const double* T = kSineTable1024F64;
  {
    // Level 1, order 7: the first two-lane radix-4 group for E = 16.
    Record rec(1, 7);
    const double* w = rec.spec->twiddles;
    for (int t = 1; t <= 3; ++t) {
      EXPECT_EQ(w[4 * (t - 1) + 0], 1.0);
      EXPECT_NEAR(w[4 * (t - 1) + 1], std::cos(2 * M_PI * t / 16), 0x1p-52);
      EXPECT_EQ(w[4 * (t - 1) + 2], 0.0);
      EXPECT_FALSE(std::signbit(w[4 * (t - 1) + 2]));
      EXPECT_NEAR(w[4 * (t - 1) + 3], -std::sin(2 * M_PI * t / 16), 0x1p-52);
    }
  }
  {
    // Level 5, order 5: angles 1 and 2 first, angle 8 = N/4 has first part +0 and second 0.
    Record rec(5, 5);
    const double* f = rec.spec->recombineForward;
    EXPECT_EQ(f[0], 0.5 * T[224]);
    EXPECT_EQ(f[1], 0.5 * T[192]);
    EXPECT_EQ(f[2], 0.5 - 0.5 * T[32]);
    EXPECT_EQ(f[3], 0.5 - 0.5 * T[64]);
    EXPECT_EQ(f[13], 0.0);
    EXPECT_FALSE(std::signbit(f[13]));
    EXPECT_EQ(f[15], 0.0);
    EXPECT_EQ(rec.spec->recombineInverse[0], T[224]);
    EXPECT_EQ(rec.spec->recombineInverse[2], -T[32]);
  }
  {
    // Two-level form: the fine entry of angle 512 and the coarse entry 1 hold the same value.
    Record rec(2, 17);
    const double* f = rec.spec->recombineForward;
    EXPECT_EQ(f[4 * 255 + 1], f[1024 + 2]);
    EXPECT_EQ(f[4 * 255 + 3], f[1024 + 3]);
    EXPECT_EQ(std::memcmp(f, rec.spec->recombineInverse, 9216), 0);
  }
}

}  // namespace
}  // namespace vexaperf
