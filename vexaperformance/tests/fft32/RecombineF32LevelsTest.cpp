// Scaling and real-spectrum recombination of levels 1 to 3 against level 0 and against the
// recombination formulas evaluated in long double, on the tables of records of each level.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "FFTHarness.h"
#include "fft32/KernelsF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

#ifndef VEXA_LARGE_TESTS

using Cl = std::complex<long double>;
constexpr long double kPi = 3.141592653589793238462643383279502884L;

std::vector<float> Floats(size_t n, uint64_t seed) {
  const std::vector<double> v = fftest::RandomSignal<double>(n, seed);
  return std::vector<float>(v.begin(), v.end());
}

// A level-0 record of the order, whose recombination tables give the reference results.
struct Roots {
  explicit Roots(int order) : N(int64_t(1) << order) {
    EXPECT_EQ(RealFFTCreateF32(&spec, order, 8, 0), kStatusOk);
  }
  ~Roots() { RealFFTFreeF32(spec); }
  int64_t N;
  RealFFTSpecF32* spec = nullptr;
};

// The recombination tables of a record of the level, as its initialisation builds them.
struct LevelRecord {
  LevelRecord(int level, int order) : level(level) {
    using Create = int (*)(RealFFTSpecF32**, int, int, int);
    const Create creates[4] = {RealFFTCreateF32, RealFFTCreateF32_L1, RealFFTCreateF32_L2,
                               RealFFTCreateF32_L3};
    EXPECT_EQ(creates[level](&spec, order, 8, 0), kStatusOk);
  }
  ~LevelRecord() {
    using Free = int (*)(RealFFTSpecF32*);
    const Free frees[4] = {RealFFTFreeF32, RealFFTFreeF32_L1, RealFFTFreeF32_L2, RealFFTFreeF32_L3};
    frees[level](spec);
  }
  int level;
  RealFFTSpecF32* spec = nullptr;
};

// max |got - expect| over pairs 1 .. n-1, relative to the largest input magnitude.
long double WorstRelative(const float* got, const std::vector<Cl>& expect, long double scale) {
  long double worst = 0;
  for (size_t k = 1; k < expect.size(); ++k)
    worst = std::max(worst, std::abs(Cl(got[2 * k], got[2 * k + 1]) - expect[k]) / scale);
  return worst;
}

TEST(RecombineLevels, ForwardRecombinationAgainstLevelZeroAndTheFormula) {
  using Fn = void (*)(float*, int, const float*);
  const Fn fns[4] = {RealFFTRecombineF32, RealFFTRecombineF32_L1, RealFFTRecombineF32_L2,
                     RealFFTRecombineF32_L3};
  for (int order : {5, 6, 7, 10, 13, 17, 18, 19, 20}) {
    Roots r(order);
    const int n = int(r.N / 2);
    const std::vector<float> Z = Floats(size_t(2 * n), 40 + uint64_t(order));
    // Exact result: X[k] = (Z[k] + conj Z[n-k])/2 - i/2 W^k (Z[k] - conj Z[n-k]), k = 1 .. n-1.
    std::vector<Cl> exact(static_cast<size_t>(n));
    long double zMax = 0;
    for (int k = 1; k < n; ++k) {
      const Cl a(Z[size_t(2 * k)], Z[size_t(2 * k + 1)]),
          b(Z[size_t(2 * (n - k))], Z[size_t(2 * (n - k) + 1)]);
      const Cl w = std::polar(1.0L, -2 * kPi * k / (long double)r.N);
      exact[size_t(k)] = (a + std::conj(b)) / 2.0L - Cl(0, 0.5L) * w * (a - std::conj(b));
      zMax = std::max(zMax, std::abs(a));
    }
    std::vector<float> level0(Z);
    if (order >= 6) fns[0](level0.data(), n, r.spec->recombineForward);
    for (int level = 1; level <= 3; ++level) {
      if (!fftest::LevelAvailable(level)) continue;
      const bool twoLevel = order >= (level == 3 ? 18 : 19);
      LevelRecord table(level, order);
      for (size_t off : {size_t(0), size_t(8), size_t(4)}) {
        fftest::OffsetBuffer<float> data(Z.size(), off);
        std::copy(Z.begin(), Z.end(), data.data());
        data[0] = 7.0f;
        data[1] = 9.0f;
        fns[level](data.data(), n, table.spec->recombineForward);
        EXPECT_EQ(data[0], 7.0f);
        EXPECT_EQ(data[1], 9.0f);
        EXPECT_TRUE(data.GuardsIntact());
        EXPECT_LE(WorstRelative(data.data(), exact, zMax), 8 * fftest::kUnit<float> * order)
            << "level " << level << " order " << order;
        if (order >= 6 && !twoLevel && order < 19) {
          for (int i = 2; i < 2 * n; ++i)
            ASSERT_EQ(data[size_t(i)], level0[size_t(i)]) << level << " " << order << " " << i;
        }
      }
    }
  }
}

TEST(RecombineLevels, InverseRecombinationAgainstLevelZeroAndTheFormula) {
  using Fn = void (*)(const float*, float*, int, int, const float*);
  const Fn fns[3] = {RealFFTRecombineInvF32, RealFFTRecombineInvF32_L1, RealFFTRecombineInvF32_L2};
  for (int order : {5, 6, 8, 12, 18, 19, 20}) {
    Roots r(order);
    const int count = int(r.N / 2);
    std::vector<float> X = Floats(size_t(2 * count), 70 + uint64_t(order));
    std::vector<Cl> exact(static_cast<size_t>(count));
    long double xMax = 0;
    for (int k = 1; k < count; ++k) {
      const int m = count - k;
      const Cl a(X[size_t(2 * k)], X[size_t(2 * k + 1)]), b(X[size_t(2 * m)], X[size_t(2 * m + 1)]);
      const Cl S = a + std::conj(b), D = a - std::conj(b);
      exact[size_t(k)] = S + Cl(0, 1) * std::polar(1.0L, 2 * kPi * k / (long double)r.N) * D;
      xMax = std::max(xMax, std::abs(a));
    }
    std::vector<float> level0(size_t(2 * count), 3.0f);
    if (order >= 6) fns[0](X.data(), level0.data(), count, -1, r.spec->recombineInverse);
    for (int level = 1; level <= 2; ++level) {
      if (!fftest::LevelAvailable(level)) continue;
      const bool twoLevel = order >= 19;
      LevelRecord table(level, order);
      for (size_t off : {size_t(0), size_t(4)}) {
        fftest::OffsetBuffer<float> src(X.size(), off), dst(X.size(), off);
        std::copy(X.begin(), X.end(), src.data());
        for (size_t i = 0; i < dst.size(); ++i) dst[i] = 3.0f;
        fns[level](src.data(), dst.data(), count, -1, table.spec->recombineInverse);
        EXPECT_EQ(dst[0], 3.0f);
        EXPECT_EQ(dst[1], 3.0f);
        EXPECT_LE(WorstRelative(dst.data(), exact, xMax), 8 * fftest::kUnit<float> * order)
            << "level " << level << " order " << order;
        if (order >= 6 && !twoLevel) {
          for (int i = 2; i < 2 * count; ++i)
            ASSERT_EQ(dst[size_t(i)], level0[size_t(i)]) << level << " " << order << " " << i;
        }
        // In place gives the same bits.
        fns[level](src.data(), src.data(), count, -1, table.spec->recombineInverse);
        EXPECT_TRUE(fftest::BitwiseEqual(src.data() + 2, dst.data() + 2, size_t(2 * count - 2)));
      }
    }
  }
}

TEST(ScalingLevels, EqualLevelZeroAtEveryAlignment) {
  using Fn = int (*)(float, float*, int);
  const Fn fns[4] = {MultiplyConstInPlaceF32, MultiplyConstInPlaceF32_L1,
                     MultiplyConstInPlaceF32_L2, MultiplyConstInPlaceF32_L3};
  const float factors[] = {0.37f, -3.0f, 1.0f, 0.0f, -0.0f, NAN};
  std::vector<int> counts;
  for (int c = -1; c <= 40; ++c) counts.push_back(c);
  counts.push_back(262144 + 13);
  for (int level = 0; level <= 3; ++level) {
    if (!fftest::LevelAvailable(level)) continue;
    EXPECT_EQ(fns[level](2.0f, nullptr, -1), kStatusNullPointer);
    for (int count : counts)
      for (size_t off : {size_t(0), size_t(4), size_t(8), size_t(2)}) {
        const size_t n = size_t(std::max(count, 0));
        std::vector<float> v = Floats(n, uint64_t(count) + 5);
        if (n > 3) {
          v[1] = INFINITY;
          v[2] = NAN;
        }
        for (float f : factors) {
          // Byte buffers: the data may lie at any byte offset, so it goes in and out by memcpy.
          std::vector<uint8_t> ra(n * 4 + 128, 0xC5), rb(ra);
          auto* pa = reinterpret_cast<float*>(Ceil64(ra.data() + 16) + off);
          auto* pb = reinterpret_cast<float*>(Ceil64(rb.data() + 16) + off);
          if (n) {
            std::memcpy(pa, v.data(), n * 4);
            std::memcpy(pb, v.data(), n * 4);
          }
          const int sa = fns[0](f, pa, count), sb = fns[level](f, pb, count);
          ASSERT_EQ(sa, count < 1 ? kStatusBadSize : kStatusOk);
          ASSERT_EQ(sb, sa);
          ASSERT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(pa) - 16,
                                reinterpret_cast<uint8_t*>(pb) - 16, n * 4 + 32),
                    0)
              << "level " << level << " count " << count << " offset " << off;
          ASSERT_EQ(reinterpret_cast<uint8_t*>(pb)[-1], 0xC5);
          ASSERT_EQ(reinterpret_cast<uint8_t*>(pb)[n * 4], 0xC5);
          std::vector<float> out(n);
          if (n) std::memcpy(out.data(), pb, n * 4);
          if (f == 1.0f && count > 0) {
            ASSERT_TRUE(fftest::BitwiseEqual(out.data(), v.data(), n));
          }
          if (f == 0.0f && count > 0) {
            for (size_t i = 0; i < n; ++i) ASSERT_FALSE(std::signbit(out[i]) || out[i] != 0.0f);
          }
        }
      }
  }
}

#endif

}  // namespace
}  // namespace vexaperf
