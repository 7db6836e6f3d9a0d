// The large-order complex transforms of levels 1 to 6 against FFTW's complex DFT (double
// precision as the oracle), through each level's own record of the order: forward and inverse,
// in place and out of place, scaled and unscaled, destination 8 bytes off a 16-byte boundary; the
// records' work sizes against what the transforms use; the leaf butterfly routines of levels 4
// to 6. Orders up to 22 by default; 23 to 29 with VEXA_LARGE_TESTS, and there the level-2 zero
// fill of more than 2^29 floats.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FFTHarness.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fft32/LargeOrdersUpperF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;
using Create = int (*)(RealFFTSpecF32**, int, int, int);
using Free = int (*)(RealFFTSpecF32*);
using Large = void (*)(const RealFFTSpecF32*, const float*, float*, int, float*);

struct Level {
  int level, firstOrder;
  Create create;
  Free release;
  Large forward, inverse;
};
const Level kLevels[6] = {{1, 18, RealFFTCreateF32_L1, RealFFTFreeF32_L1, ComplexFFTLargeF32_L1,
                           ComplexFFTLargeInverseF32_L1},
                          {2, 19, RealFFTCreateF32_L2, RealFFTFreeF32_L2, ComplexFFTLargeF32_L2,
                           ComplexFFTLargeInverseF32_L2},
                          {3, 17, RealFFTCreateF32_L3, RealFFTFreeF32_L3, ComplexFFTLargeF32_L3,
                           ComplexFFTLargeInverseF32_L3},
                          {4, 19, RealFFTCreateF32_L4, RealFFTFreeF32_L4,
                           ComplexFFTLargeForwardF32_L4, ComplexFFTLargeInverseF32_L4},
                          {5, 20, RealFFTCreateF32_L5, RealFFTFreeF32_L5,
                           ComplexFFTLargeForwardF32_L5, ComplexFFTLargeInverseF32_L5},
                          {6, 20, RealFFTCreateF32_L6, RealFFTFreeF32_L6,
                           ComplexFFTLargeForwardF32_L6, ComplexFFTLargeInverseF32_L6}};

// The work a transform of levels 3 to 6 uses at complex order m: two permutation tiles (32 x 32
// points at level 3, 64 x 64 above), the gathered column block of every depth and one leaf
// (8 bytes a point, the leaf rounded up to 64 bytes). Split A and block B as the levels lay them
// out; sub-blocks longer than 2^15, 2^17, 2^18 points (level 3, 4, 5 and 6) are split again.
int64_t WorkNeeded(int level, int m) {
  const int nestAbove = level == 3 ? 15 : level == 4 ? 17 : 18;
  int64_t need = level == 3 ? 16384 : 65536;
  for (int k = m;;) {
    int A = 8, B = 14;
    if ((level == 3 && k <= 18) || (level == 4 && k <= 19) || (level >= 5 && k <= 22))
      A = 4, B = 10;
    else if (level == 3 && k <= 20)
      A = 6;
    need = std::max(need, int64_t(8) << B);
    k -= A;
    if (k <= nestAbove) return std::max(need, ((int64_t(8) << k) + 63) / 64 * 64);
  }
}

// The levels run (the large orders of levels 1 to 3 and 4 to 6 are two tests).
#ifndef VEXA_LEVELS_FROM
#define VEXA_LEVELS_FROM 1
#define VEXA_LEVELS_TO 6
#endif

#ifdef VEXA_LARGE_TESTS
constexpr int kFirstRun = 23, kLastRun = 29;
#else
constexpr int kFirstRun = 0, kLastRun = 22;
#endif

// The DFT of n complex floats in double precision, interleaved.
std::vector<double> Oracle(const std::vector<float>& x, int sign) {
  std::vector<double> io(x.begin(), x.end());
  const int n = int(x.size() / 2);
  fftw_plan p = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(io.data()),
                                 reinterpret_cast<fftw_complex*>(io.data()), sign, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return io;
}

// Relative L2 error within 2 u log2 n, every value within 8 u log2 n ||x|| (times the scale).
::testing::AssertionResult Close(const float* got, const std::vector<double>& X, int bits,
                                 double norm, double scale) {
  const long double u = 0x1p-24L;
  long double err2 = 0, ref2 = 0, worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < X.size(); ++i) {
    const long double want = (long double)X[i] * scale;
    const long double e = std::fabs((long double)got[i] - want);
    if (!(e <= worst)) worst = std::isnan(double(e)) ? INFINITY : e, at = i;
    err2 += e * e;
    ref2 += want * want;
  }
  const long double rel = std::sqrt(err2 / ref2), limit = 8 * u * bits * norm * scale;
  if (rel <= 2 * u * bits && worst <= limit) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "relative L2 error " << double(rel) << " (limit " << double(2 * u * bits) << "), value "
         << at << " off by " << double(worst) << " (limit " << double(limit) << ")";
}

// A seeded signal of f floats and its L2 norm.
std::vector<float> Signal(size_t f, uint64_t seed, double* norm) {
  const std::vector<double> v = fftest::RandomSignal<double>(f, seed);
  const std::vector<float> x(v.begin(), v.end());
  double sum = 0;
  for (float e : x) sum += double(e) * e;
  *norm = std::sqrt(sum);
  return x;
}

size_t Hash(const float* p, size_t n) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(p), n * sizeof(float)));
}

struct Record {
  Record(const Level& L, int order, int flag) : release(L.release) {
    status = L.create(&spec, order, flag, 0);
    if (status == 0) work.emplace(size_t(spec->workBytes) / 4 + 16, 0);
  }
  ~Record() {
    if (spec) release(spec);
  }
  RealFFTSpecF32* spec = nullptr;
  int status = -1;
  Free release;
  std::optional<OffsetBuffer<float>> work;
};

TEST(LargeOrdersF32Levels, AgainstFftw) {
  for (const Level& L : kLevels) {
    if (L.level < VEXA_LEVELS_FROM || L.level > VEXA_LEVELS_TO) continue;
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int order = std::max(L.firstOrder, kFirstRun); order <= kLastRun; ++order) {
      const int index = order - 1;
      const size_t n = size_t(1) << index, f = 2 * n;
      const std::string where =
          "level " + std::to_string(L.level) + ", order " + std::to_string(order);
      double norm = 0;
      const std::vector<float> x = Signal(f, 900 + uint64_t(order), &norm);
      const size_t before = Hash(x.data(), f);

      std::vector<double> X = Oracle(x, FFTW_FORWARD);
      OffsetBuffer<float> dst(f, 8), same(f, 8);
      {
        Record r(L, order, kScaleNone);
        ASSERT_EQ(r.status, 0) << where;
        L.forward(r.spec, x.data(), dst.data(), index, r.work->data());
        ASSERT_EQ(Hash(x.data(), f), before) << "source changed, " << where;
        ASSERT_TRUE(Close(dst.data(), X, index, norm, 1.0)) << "out of place, " << where;
        ASSERT_TRUE(dst.GuardsIntact() && r.work->GuardsIntact()) << where;
        std::memcpy(same.data(), x.data(), f * 4);
        L.forward(r.spec, same.data(), same.data(), index, r.work->data());
        ASSERT_TRUE(fftest::BitwiseEqual(dst.data(), same.data(), f)) << "in place, " << where;
      }
      {
        Record r(L, order, kScaleForwardByN);
        ASSERT_EQ(r.status, 0) << where;
        std::memcpy(same.data(), x.data(), f * 4);
        L.forward(r.spec, same.data(), same.data(), index, r.work->data());
        ASSERT_TRUE(Close(same.data(), X, index, norm, r.spec->scale)) << "scaled, " << where;
      }
      X = Oracle(x, FFTW_BACKWARD);
      for (int flag : {kScaleNone, kScaleInverseByN}) {
        Record r(L, order, flag);
        ASSERT_EQ(r.status, 0) << where;
        if (L.level >= 3) {
          ASSERT_GE(r.spec->workBytes, WorkNeeded(L.level, index)) << where;
        }
        const double scale = flag == kScaleNone ? 1.0 : r.spec->scale;
        L.inverse(r.spec, x.data(), dst.data(), index, r.work->data());
        ASSERT_EQ(Hash(x.data(), f), before) << "inverse source changed, " << where;
        ASSERT_TRUE(Close(dst.data(), X, index, norm, scale))
            << "inverse out of place, flag " << flag << ", " << where;
        std::memcpy(same.data(), x.data(), f * 4);
        L.inverse(r.spec, same.data(), same.data(), index, r.work->data());
        ASSERT_TRUE(fftest::BitwiseEqual(dst.data(), same.data(), f))
            << "inverse in place, flag " << flag << ", " << where;
        ASSERT_TRUE(same.GuardsIntact() && dst.GuardsIntact() && r.work->GuardsIntact()) << where;
      }
    }
  }
}

#ifndef VEXA_LARGE_TESTS
// Every large order of levels 3 to 6 (real orders up to 29): the size query's work covers the
// tiles, the column blocks of every depth and the leaf.
TEST(LargeOrdersF32Levels, WorkBytesCoverTilesBlocksAndLeaves) {
  for (int level = 3; level <= 6; ++level)
    for (int order = kLevels[level - 1].firstOrder; order <= 29; ++order) {
      int64_t specBytes = 0, initBytes = 0, workBytes = 0;
      LevelTableSizeF32(level, order, &specBytes, &initBytes, &workBytes);
      EXPECT_GE(workBytes, WorkNeeded(level, order - 1))
          << "level " << level << ", order " << order;
    }
}

// ---- Leaf butterfly routines of levels 4 to 6 --------------------------------------------------

using Butterfly = void (*)(float*, int64_t, const float*, float*, int);
struct ButterflyLevel {
  int level, firstM, lastM, lanes;  // lanes: values a block of the split layout holds
  Butterfly fn[2];                  // forward, inverse
  float* (*sine)(int32_t, float*);
  float* (*twiddles)(int32_t, const float*, int32_t, float*);
};
const ButterflyLevel kButterflies[3] = {
    {4,
     6,
     17,
     4,
     {ComplexFFTFwdButterfliesF32_L4, ComplexFFTInvButterfliesF32_L4},
     BuildSineTableF32_L4,
     BuildMixedRadixTwiddlesF32_L4},
    {5,
     12,
     18,
     8,
     {ComplexFFTFwdButterfliesF32_L5, ComplexFFTInvButterfliesF32_L5},
     BuildSineTableF32_L5,
     BuildMixedRadixTwiddlesF32_L5},
    {6,
     12,
     18,
     8,
     {ComplexFFTFwdButterfliesF32_L6, ComplexFFTInvButterfliesF32_L6},
     BuildSineTableF32_L6,
     BuildMixedRadixTwiddlesF32_L6}};
constexpr float kUntouched = 12345.0f;

// x in bit-reversed order of its n = 2^m complex values.
std::vector<float> Reversed(const float* x, int m) {
  const size_t n = size_t(1) << m;
  std::vector<float> y(2 * n);
  for (size_t p = 0; p < n; ++p) {
    size_t r = 0;
    for (int b = 0; b < m; ++b) r |= ((p >> b) & 1) << (m - 1 - b);
    y[2 * p] = x[2 * r];
    y[2 * p + 1] = x[2 * r + 1];
  }
  return y;
}

// Per level, size and direction: interleaved against FFTW with the work buffer untouched; the
// split layout holding the same numbers; data 8 bytes off giving the same bits through exactly
// 8n bytes of work; the inverse of the forward giving n times the input.
TEST(LargeOrdersF32Levels, LeafButterfliesAgainstFftw) {
  for (const ButterflyLevel& L : kButterflies) {
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int m = L.firstM; m <= L.lastM; ++m) {
      const int64_t n = int64_t(1) << m;
      const size_t f = size_t(2 * n), W = size_t(L.lanes);
      std::vector<float> sine(size_t(n) + 64);
      OffsetBuffer<float> tw(f, 0), work(f, 0);
      L.sine(m + 1, sine.data());
      L.twiddles(m, sine.data(), m + 1, tw.data());
      double norm = 0;
      const std::vector<float> z = Signal(f, 7500 + uint64_t(m), &norm);
      const std::vector<float> in = Reversed(z.data(), m);
      std::vector<float> forward;
      for (int dir = 0; dir < 2; ++dir) {
        const std::string where = std::string(dir ? "inverse" : "forward") + ", n " +
                                  std::to_string(n) + ", level " + std::to_string(L.level);
        const std::vector<double> X = Oracle(z, dir ? FFTW_BACKWARD : FFTW_FORWARD);
        const auto run = [&](size_t offset, int format, OffsetBuffer<float>& w) {
          OffsetBuffer<float> d(f, offset);
          std::copy(in.begin(), in.end(), d.data());
          std::fill(w.data(), w.data() + f, kUntouched);
          L.fn[dir](d.data(), n, tw.data(), w.data(), format);
          EXPECT_TRUE(d.GuardsIntact() && w.GuardsIntact()) << where;
          return std::vector<float>(d.data(), d.data() + f);
        };
        const std::vector<float> a = run(0, 1, work);
        ASSERT_TRUE(Close(a.data(), X, m, norm, 1.0)) << where;
        ASSERT_EQ(std::count(work.data(), work.data() + f, kUntouched), ptrdiff_t(f))
            << "aligned data wrote the work buffer, " << where;
        const std::vector<float> b = run(0, 0, work);
        for (size_t k = 0; k < size_t(n); ++k) {
          const size_t at = 2 * W * (k / W) + k % W;
          ASSERT_TRUE(fftest::BitwiseEqual(&b[at], &a[2 * k], 1) &&
                      fftest::BitwiseEqual(&b[at + W], &a[2 * k + 1], 1))
              << "split layout, bin " << k << ", " << where;
        }
        ASSERT_TRUE(fftest::BitwiseEqual(run(8, 1, work).data(), a.data(), f))
            << "offset 8, " << where;
        ASSERT_NE(work.data()[0], kUntouched) << where;
        ASSERT_NE(work.data()[f - 1], kUntouched) << where;
        ASSERT_TRUE(fftest::BitwiseEqual(run(8, 0, work).data(), b.data(), f))
            << "offset 8, split, " << where;
        if (L.lanes == 8) {  // a work buffer off the 32-byte alignment takes the unaligned passes
          OffsetBuffer<float> work16(f, 16);
          for (int format : {0, 1})
            ASSERT_TRUE(
                fftest::BitwiseEqual(run(8, format, work16).data(), (format ? a : b).data(), f))
                << "work 16 bytes off, format " << format << ", " << where;
        }
        if (dir == 0) forward = a;
      }
      // The inverse of the forward: n z within the bounds of a transform of 2m stages.
      OffsetBuffer<float> back(f, 0);
      const std::vector<float> r = Reversed(forward.data(), m);
      std::copy(r.begin(), r.end(), back.data());
      L.fn[1](back.data(), n, tw.data(), work.data(), 1);
      std::vector<double> nz(f);
      for (size_t i = 0; i < f; ++i) nz[i] = double(n) * z[i];
      ASSERT_TRUE(Close(back.data(), nz, 2 * m, norm * std::sqrt(double(n)), 1.0))
          << "inverse of forward, n " << n << ", level " << L.level;
    }
  }
}
#endif

#if defined(VEXA_LARGE_TESTS) && VEXA_LEVELS_FROM <= 2
// From 2^29 floats on the byte count no longer fits 32 bits: every float is still cleared.
TEST(LargeOrdersF32Levels, LevelTwoZeroFillPastTwoGigabytes) {
  const int count = (1 << 29) + 24;
  OffsetBuffer<float> b(size_t(count), 4);
  std::fill(b.data(), b.data() + count, 1.5f);
  ASSERT_EQ(ZeroF32_L2(b.data(), count), 0);
  const float* p = std::find_if(b.data(), b.data() + count, [](float v) { return v != 0.0f; });
  ASSERT_EQ(p - b.data(), count);
  ASSERT_TRUE(b.GuardsIntact());
}
#endif

}  // namespace
}  // namespace vexaperf
