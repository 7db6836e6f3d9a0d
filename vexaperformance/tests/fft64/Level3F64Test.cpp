// Level-3 double transform: permutations, the forward kernel and the inverse radix kernel, the
// scaling, the forward recombination and the large orders up to complex order 21, against
// long-double FFTW.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "FFTOracleF64.h"
#include "Level3F64Check.h"
#include "fft64/InverseLargeOrdersF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/Level3F64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fft64test::Interleaved;
using fft64test::LComplex;
using fft64test::ReverseBits;

std::vector<int32_t> PairTableOf(int m) {
  std::vector<int32_t> t((size_t(1) << m) / 4 + 32, -1);
  BuildBitReversalTable(m, reinterpret_cast<uint8_t*>(t.data()));
  return t;
}

// Radix-4 records of n points, (cos, -sin) of θ, 2θ, 3θ with θ = 2πj/n, in long double.
std::vector<double> Radix4Records(int n) {
  std::vector<double> w;
  for (int j = 0; j <= n / 4; ++j)
    for (int t = 1; t <= 3; ++t) {
      const long double a = 2 * 3.14159265358979323846264338327950288L * t * j / n;
      w.push_back(double(std::cos(a)));
      w.push_back(double(-std::sin(a)));
    }
  return w;
}

std::vector<LComplex> Points(const std::vector<double>& x) {
  std::vector<LComplex> z(x.size() / 2);
  for (size_t i = 0; i < z.size(); ++i) z[i] = {x[2 * i], x[2 * i + 1]};
  return z;
}

TEST(Level3F64, PermutationsEqualBitReversal) {
  VEXA_REQUIRE_LEVEL(3);
  for (int m = 0; m <= 20; ++m) {
    const int n = 1 << m;
    std::vector<double> src(2 * size_t(n)), dst(2 * size_t(n), NAN);
    for (int j = 0; j < n; ++j) {
      src[2 * j] = j;
      src[2 * j + 1] = -j - 0.5;
    }
    // Below 8 points the copy reads no table, below 4 the exchange none.
    const std::vector<int32_t> table = m >= 2 ? PairTableOf(m) : std::vector<int32_t>();
    BitReverseCopyF64_L3(src.data(), dst.data(), n, m >= 3 ? table.data() : nullptr);
    std::vector<double> inPlace = src;
    BitReverseInPlaceF64_L3(inPlace.data(), n, m >= 2 ? table.data() : nullptr);
    for (int j = 0; j < n; ++j) {
      const uint64_t r = ReverseBits(uint64_t(j), m);
      ASSERT_EQ(dst[2 * r], src[2 * j]) << "copy, n " << n << " j " << j;
      ASSERT_EQ(dst[2 * r + 1], src[2 * j + 1]) << "copy, n " << n << " j " << j;
      ASSERT_EQ(inPlace[2 * r], src[2 * j]) << "in place, n " << n << " j " << j;
      ASSERT_EQ(inPlace[2 * r + 1], src[2 * j + 1]) << "in place, n " << n << " j " << j;
    }
  }
  // The table of 8 points exchanges 1 with 4 and 3 with 6; the list's last 0 exchanges nothing.
  const int32_t eight[3] = {0, 4, 0};
  double x[16];
  for (int i = 0; i < 16; ++i) x[i] = i;
  BitReverseInPlaceF64_L3(x, 8, eight);
  const int expect[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < 8; ++i) ASSERT_EQ(x[2 * i], 2 * expect[i]) << i;
}

// The kernels on z in bit-reversed order give the DFT of z: the forward kernel and level 3's and
// level 0's inverse kernels, every n of the range.
TEST(Level3F64, KernelsAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(3);
  for (int m = 2; m <= 12; ++m) {
    const int n = 1 << m;
    const std::vector<double> z = fft64test::Signal(2 * n, uint32_t(300 + m));
    const std::vector<double> w = Radix4Records(n);
    std::vector<double> reversed(z.size());
    for (int p = 0; p < n; ++p) {
      const uint64_t r = ReverseBits(uint64_t(p), m);
      reversed[2 * p] = z[2 * r];
      reversed[2 * p + 1] = z[2 * r + 1];
    }
    const long double norm = fft64test::Norm2(z);
    for (int sign : {-1, 1}) {
      std::vector<double> got = reversed;
      if (sign < 0)
        ComplexFFTFwdKernelF64_L3(got.data(), n, w.data());
      else
        ComplexFFTInvButterfliesF64_L3(got.data(), n, w.data());
      const std::vector<long double> expect =
          Interleaved(fft64test::OracleComplex(Points(z), sign));
      EXPECT_TRUE(fft64test::WithinTolerance(got, expect, norm, m))
          << "n " << n << " sign " << sign;
      if (sign > 0) {
        std::vector<double> level0 = reversed;
        ComplexFFTInvButterfliesF64(level0.data(), n, w.data());
        EXPECT_TRUE(fft64test::WithinTolerance(
            got, std::vector<long double>(level0.begin(), level0.end()), norm, m))
            << "level 0 differs, n " << n;
      }
    }
  }
  // Two points: no butterfly.
  double two[4] = {1, 2, 3, 4};
  ComplexFFTFwdKernelF64_L3(two, 2, nullptr);
  ComplexFFTInvButterfliesF64_L3(two, 2, nullptr);
  EXPECT_TRUE(fft64test::BitwiseEqual(two, std::vector<double>{1, 2, 3, 4}.data(), 4));
}

TEST(Level3F64, ScalingContract) {
  VEXA_REQUIRE_LEVEL(3);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double base[6] = {1.5, -0.0, nan, inf, -3.25, 1e300};
  struct Case {
    double factor;
    int32_t count;
    bool null;
    int32_t status;
  };
  const Case cases[] = {{2.0, 6, true, -8}, {2.0, 0, false, -6}, {1.0, 6, false, 0},
                        {0.0, 6, false, 0}, {-0.0, 6, false, 0}, {-0.25, 5, false, 0},
                        {nan, 6, false, 0}};
  for (const Case& c : cases) {
    double x[6];
    std::memcpy(x, base, sizeof x);
    ASSERT_EQ(MultiplyConstInPlaceF64_L3(c.factor, c.null ? nullptr : x, c.count), c.status)
        << c.factor;
    for (int i = 0; i < 6; ++i) {
      double want = base[i];
      if (c.status == 0 && i < c.count && c.factor != 1.0)
        want = c.factor == 0.0 ? 0.0 : base[i] * c.factor;
      ASSERT_EQ(std::memcmp(&x[i], &want, 8), 0) << "factor " << c.factor << " element " << i;
    }
  }
}

// Fed FFTW's complex DFT of the packed real input, the recombination gives the r2c spectrum, on
// both sides of the two-level table, from the level-3 record's table.
TEST(Level3F64, RecombinationGivesRealSpectrum) {
  VEXA_REQUIRE_LEVEL(3);
  for (int b : {7, 12, 17, 18, 19}) {
    RealFFTSpecF64* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF64_L3(&spec, b, kScaleNone, 0), 0);
    const int n = 1 << (b - 1);
    const std::vector<double> x = fft64test::Signal(2 * n, uint32_t(500 + b));
    const std::vector<LComplex> Z = fft64test::OracleComplex(Points(x), -1);
    std::vector<double> data(2 * size_t(n));
    for (int k = 0; k < n; ++k) {
      data[2 * k] = double(Z[k].real());
      data[2 * k + 1] = double(Z[k].imag());
    }
    data[0] = 7.0;
    data[1] = -9.0;
    RealFFTRecombineFwdF64_L3(data.data(), n, 1, spec->recombineForward);
    RealFFTFreeF64_L3(spec);
    EXPECT_EQ(data[0], 7.0);
    EXPECT_EQ(data[1], -9.0);
    const std::vector<LComplex> X = fft64test::OracleRealForward(x);
    std::vector<long double> expect;
    for (int k = 1; k < n; ++k) {
      expect.push_back(X[k].real());
      expect.push_back(X[k].imag());
    }
    EXPECT_TRUE(fftest::WithinTolerance<double>(data.data() + 2, expect, b, fft64test::Norm2(x)))
        << "real order " << b;
  }
  double one[2] = {1, 2};
  RealFFTRecombineFwdF64_L3(one, 1, 1, nullptr);
  EXPECT_TRUE(fft64test::BitwiseEqual(one, std::vector<double>{1, 2}.data(), 2));
  double two[4] = {1, 2, 3, 4};
  RealFFTRecombineFwdF64_L3(two, 2, 1, nullptr);
  EXPECT_TRUE(fft64test::BitwiseEqual(two, std::vector<double>{1, 2, 3, -4}.data(), 4));
}

// K transformed blocks of the residue classes rev(s) modulo K joined into one DFT, from 2 blocks
// (the large orders' join) to 64, including blocks shorter than one strip; forward blocks by the
// forward join, inverse blocks by the inverse join on the same table.
TEST(Level3F64, Radix2CombineJoinsBlocks) {
  VEXA_REQUIRE_LEVEL(3);
  struct Case {
    int total, sub;
  };
  for (const int sign : {-1, 1})
    for (const Case c : {Case{8192, 4096}, Case{2048, 512}, Case{1024, 16}, Case{256, 4}}) {
      const int K = c.total / c.sub, bits = __builtin_ctz(unsigned(K));
      const std::vector<double> x = fft64test::Signal(2 * c.total, uint32_t(c.total + c.sub));
      const std::vector<LComplex> z = Points(x);
      std::vector<double> data(x.size());
      for (int s = 0; s < K; ++s) {
        std::vector<LComplex> cls(c.sub);
        for (int j = 0; j < c.sub; ++j) cls[j] = z[ReverseBits(uint64_t(s), bits) + size_t(K) * j];
        const std::vector<LComplex> D = fft64test::OracleComplex(cls, sign);
        for (int j = 0; j < c.sub; ++j) {
          data[2 * (size_t(s) * c.sub + j)] = double(D[j].real());
          data[2 * (size_t(s) * c.sub + j) + 1] = double(D[j].imag());
        }
      }
      std::vector<double> table;
      for (int j = 0; j < c.total / 4; ++j) {
        const long double a = 2 * 3.14159265358979323846264338327950288L * j / c.total;
        table.push_back(double(std::cos(a)));
        table.push_back(double(-std::sin(a)));
      }
      (sign < 0 ? ComplexFFTRadix2CombineF64_L3 : ComplexFFTInvRadix2CombineF64_L3)(
          data.data(), c.total, c.sub, table.data());
      EXPECT_TRUE(fft64test::WithinTolerance(data, Interleaved(fft64test::OracleComplex(z, sign)),
                                             fft64test::Norm2(x), __builtin_ctz(unsigned(c.total))))
          << c.total << " / " << c.sub << " sign " << sign;
    }
  double one[4] = {1, 2, 3, 4};
  ComplexFFTRadix2CombineF64_L3(one, 2, 2, nullptr);
  ComplexFFTInvRadix2CombineF64_L3(one, 2, 2, nullptr);
  EXPECT_TRUE(fft64test::BitwiseEqual(one, std::vector<double>{1, 2, 3, 4}.data(), 4));
}

// Complex orders 13 (two kernels joined), 14 (first tiled), 19 (depth 1), 20 and 21 (first
// copy-first order out of place).
TEST(Level3F64, LargeOrdersAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(3);
  for (int order = 13; order <= 21; ++order)
    largef64test::CheckLargeOrder(largef64test::kLevel3, order);
}

}  // namespace
}  // namespace vexaperf
