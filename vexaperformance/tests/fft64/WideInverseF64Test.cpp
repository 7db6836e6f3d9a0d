// The inverse recombination of levels 5 and 6 against long-double FFTW, and their inverse large
// orders up to complex order 21 (the larger ones carry the `large` label).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "FFTOracleF64.h"
#include "WideInverseF64Check.h"
#include "fft64/KernelsF64.h"

namespace vexaperf {
namespace {

using fft64test::BitwiseEqual;
using fft64test::LComplex;
using fft64test::OffsetDoubles;
using wideinversetest::kWideLevels;
using wideinversetest::Record;
using RecombineFn = void (*)(const double*, double*, int32_t, int32_t, const double*);

struct RecombineCase {
  int level, order;
};

class WideInverseRecombine : public ::testing::TestWithParam<RecombineCase> {};

// A real signal's spectrum from FFTW r2c, prepared as the entries prepare it, recombines into
// twice the half-size complex spectrum of z[n] = x[2n] + i·x[2n+1]; Pack in place and CCS out of
// place give the same bits, and point 0 and the CCS imaginary parts of X[0], X[N/2] are not read.
TEST_P(WideInverseRecombine, GivesTwiceTheHalfSizeSpectrum) {
  const auto [level, b] = GetParam();
  VEXA_REQUIRE_LEVEL(level);
  const RecombineFn recombine = level == 5 ? InverseRecombineF64_L5 : InverseRecombineF64_L6;
  Record rec(kWideLevels[level - 5].level, b, kScaleNone);
  ASSERT_EQ(rec.status, 0);
  ASSERT_NE(rec.spec->recombineInverse, nullptr);
  const int N = 1 << b, M = N / 2;
  const auto x = fft64test::Signal(N, uint32_t(4000 + b));
  const auto X = fft64test::OracleRealForward(x);

  // Pack, prepared in place: R(N/2) kept, doubles 1..N-2 moved up one place, then the DC pair.
  OffsetDoubles pack(size_t(N), 8);
  pack[0] = double(X[0].real());
  for (int k = 1; k < M; ++k) {
    pack[size_t(2 * k)] = double(X[k].real());
    pack[size_t(2 * k + 1)] = double(X[k].imag());
  }
  const double r0 = pack[0], rm = double(X[M].real());
  pack[0] = r0 + rm;
  pack[1] = r0 - rm;
  const double middleRe = pack[size_t(M)], middleIm = pack[size_t(M + 1)];
  recombine(pack.data(), pack.data(), M, -1, rec.spec->recombineInverse);
  ASSERT_TRUE(pack.GuardsIntact());
  EXPECT_EQ(pack[0], r0 + rm);
  EXPECT_EQ(pack[1], r0 - rm);

  std::vector<LComplex> z(static_cast<size_t>(M));
  for (int n = 0; n < M; ++n) z[size_t(n)] = {x[size_t(2 * n)], x[size_t(2 * n + 1)]};
  const auto Z = fft64test::OracleComplex(z, -1);
  std::vector<long double> expect;
  for (int k = 1; k < M; ++k) {
    expect.push_back(2 * Z[size_t(k)].real());
    expect.push_back(2 * Z[size_t(k)].imag());
  }
  EXPECT_TRUE(fftest::WithinTolerance<double>(pack.data() + 2, expect, b, fft64test::Norm2(x)));
  // The middle point is its own partner: 2·conj X[M/2].
  if (b < 17) {
    EXPECT_EQ(pack[size_t(M)], 2 * middleRe);
    EXPECT_EQ(pack[size_t(M + 1)], -2 * middleIm);
  }

  // CCS: X[k] at point k; the imaginary parts of X[0] and X[N/2] hold NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  OffsetDoubles ccs(size_t(N + 2), 0), out(size_t(N), 24);
  ccs[0] = r0;
  ccs[1] = nan;
  for (int k = 1; k < M; ++k) {
    ccs[size_t(2 * k)] = double(X[k].real());
    ccs[size_t(2 * k + 1)] = double(X[k].imag());
  }
  ccs[size_t(N)] = rm;
  ccs[size_t(N + 1)] = nan;
  const std::vector<double> ccsBefore(ccs.data(), ccs.data() + N + 2);
  out[0] = ccs[0] + ccs[size_t(N)];
  out[1] = ccs[0] - ccs[size_t(N)];
  recombine(ccs.data(), out.data(), M, -1, rec.spec->recombineInverse);
  EXPECT_TRUE(BitwiseEqual(out.data(), pack.data(), size_t(N)));
  EXPECT_TRUE(BitwiseEqual(ccs.data(), ccsBefore.data(), size_t(N + 2))) << "source written";
  EXPECT_TRUE(out.GuardsIntact());
}

std::vector<RecombineCase> RecombineCases() {
  std::vector<RecombineCase> cases;
  for (int level : {5, 6})
    for (int order : {5, 6, 8, 12, 16, 17, 18}) cases.push_back({level, order});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Orders, WideInverseRecombine, ::testing::ValuesIn(RecombineCases()),
                         [](const auto& info) {
                           return "L" + std::to_string(info.param.level) + "_b" +
                                  std::to_string(info.param.order);
                         });

// Level 6 fuses the recombination's products: on some order it leaves level 5's bits.
TEST(WideInverseRecombineLevels, LevelSixFuses) {
  VEXA_REQUIRE_LEVEL(6);
  for (int b : {8, 17}) {
    Record rec(kWideLevels[0].level, b, kScaleNone);
    ASSERT_EQ(rec.status, 0);
    const int N = 1 << b;
    const auto in = fft64test::Signal(N, uint32_t(70 + b));
    std::vector<double> a(in), c(in);
    InverseRecombineF64_L5(a.data(), a.data(), N / 2, -1, rec.spec->recombineInverse);
    InverseRecombineF64_L6(c.data(), c.data(), N / 2, -1, rec.spec->recombineInverse);
    EXPECT_FALSE(BitwiseEqual(a.data(), c.data(), size_t(N))) << "order " << b;
  }
}

class WideInverseLargeOrders : public ::testing::TestWithParam<int> {};

TEST_P(WideInverseLargeOrders, AgainstFFTWScaledAndRoundTrip) {
  const wideinversetest::WideLevel& L = kWideLevels[GetParam() - 5];
  VEXA_REQUIRE_LEVEL(L.level.level);
  for (int K = 18; K <= 21; ++K) {
    SCOPED_TRACE(K);
    wideinversetest::CheckInverseLarge(L, K);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, WideInverseLargeOrders, ::testing::Values(5, 6));

}  // namespace
}  // namespace vexaperf
