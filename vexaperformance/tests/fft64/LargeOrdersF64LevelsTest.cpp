// Leaf butterflies, the unreached radix-2 combine and the large-order forward transforms of
// levels 1 and 2 (complex orders up to 21; the larger ones carry the `large` label).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "FFTOracleF64.h"
#include "LargeOrdersF64Check.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/Level4F64.h"
#include "fftrecord/LevelTablesF64.h"

namespace vexaperf {
namespace {

using fft64test::LComplex;
using fft64test::OffsetDoubles;
using largef64test::kLargeLevels;
using largef64test::SpecHolder;

uint64_t Reverse(uint64_t i, int bits) { return fft64test::ReverseBits(i, bits); }

using fft64test::Interleaved;

using ButterflyFn = void (*)(double*, uint64_t, const double*, void*, int32_t);
struct ButterflyLevel {
  int level, firstOrder, lastOrder;
  ButterflyFn forward, inverse;
};
const ButterflyLevel kButterflies[] = {
    {1, 11, 14, ComplexFFTButterfliesF64_L1, ComplexFFTInvButterfliesF64_L1},
    {2, 4, 16, ComplexFFTFwdButterfliesF64_L2, ComplexFFTInvButterfliesF64_L2},
};

// Bit-reversed input, the record's kernel twiddles (built by the level's builder for 16 and 32
// points, which no record holds; 16 is the one size that ends with a radix-4 pass): mode 1 against
// FFTW in both directions; mode 0 holds the same numbers as pairs; an 8-modulo-16 block gives the
// same bits as an aligned one and leaves the work area for the intermediate data.
TEST(LargeOrdersF64Levels, ButterfliesTransformBitReversedBlocks) {
  for (const ButterflyLevel& B : kButterflies) {
    ASSERT_TRUE(fftest::LevelAvailable(B.level)) << "level " << B.level;
    const largef64test::LargeLevelUnderTest& L = kLargeLevels[B.level - 1];
    for (int k = B.firstOrder; k <= B.lastOrder; ++k) {
      const uint64_t n = uint64_t(1) << k;
      SpecHolder rec(L, k + 1, kScaleNone);
      ASSERT_EQ(rec.status, 0);
      std::vector<double> small(2 * n + 16);
      const double* twiddles = rec.spec->twiddles;
      if (k < 6) {
        BuildMixedRadixTwiddlesF64_L2(k, kSineTable1024F64, 10, small.data());
        twiddles = small.data();
      }
      const std::vector<double> x = fft64test::Signal(int64_t(2 * n), uint32_t(300 + k));
      std::vector<LComplex> z(n);
      for (uint64_t i = 0; i < n; ++i) z[i] = {x[2 * i], x[2 * i + 1]};
      const long double norm = fft64test::Norm2(x);
      for (int sign : {-1, 1}) {
        const ButterflyFn run = sign < 0 ? B.forward : B.inverse;
        const std::vector<long double> expect = Interleaved(fft64test::OracleComplex(z, sign));
        std::vector<double> reference;
        for (size_t off : {0, 8})
          for (int mode : {1, 0}) {
            OffsetDoubles block(2 * n, off), work(2 * n, 0);
            for (uint64_t p = 0; p < n; ++p) {
              block[2 * p] = x[2 * Reverse(p, k)];
              block[2 * p + 1] = x[2 * Reverse(p, k) + 1];
            }
            for (size_t i = 0; i < 2 * n; ++i) work[i] = -7.0;
            run(block.data(), n, twiddles, work.data(), mode);
            std::vector<double> got(block.data(), block.data() + 2 * n);
            if (mode == 0)  // pairs [re, re, im, im] back to points
              for (uint64_t p = 0; p < n; p += 2) {
                got[2 * p + 1] = block[2 * p + 2];
                got[2 * p + 2] = block[2 * p + 1];
              }
            if (reference.empty()) {
              ASSERT_TRUE(fft64test::WithinTolerance(got, expect, norm, k))
                  << "level " << B.level << " n " << n << " sign " << sign;
              reference = got;
            } else {
              ASSERT_TRUE(fft64test::BitwiseEqual(got.data(), reference.data(), 2 * n))
                  << "level " << B.level << " n " << n << " offset " << off << " mode " << mode;
            }
            ASSERT_EQ(work[0] == -7.0, off == 0) << "work area use, offset " << off;
            ASSERT_TRUE(block.GuardsIntact() && work.GuardsIntact());
          }
      }
    }
  }
}

// 2, 4 and 8 transformed blocks joined into the transform of the whole; a span below the chunk
// leaves its pass undone. Level 4's twin gives the same bits.
TEST(LargeOrdersF64Levels, Radix2CombineJoinsTransformedBlocks) {
  ASSERT_TRUE(fftest::LevelAvailable(2));
  const long double pi = 3.141592653589793238462643383279502884L;
  const int total = 1024;
  std::vector<double> tw(2 * total / 4);
  for (int j = 0; j < total / 4; ++j) {
    tw[size_t(2 * j)] = double(std::cos(2 * pi * j / total));
    tw[size_t(2 * j + 1)] = double(-std::sin(2 * pi * j / total));
  }
  const std::vector<double> x = fft64test::Signal(2 * total, 91);
  std::vector<LComplex> z(total);
  for (int i = 0; i < total; ++i) z[size_t(i)] = {x[size_t(2 * i)], x[size_t(2 * i + 1)]};
  const std::vector<long double> whole = Interleaved(fft64test::OracleComplex(z, -1));
  for (int blocks : {2, 4, 8}) {
    const int span = total / blocks, bits = blocks == 2 ? 1 : blocks == 4 ? 2 : 3;
    // Block b: the span-point transform of the residue-rev(b) subsequence.
    std::vector<double> data(2 * total);
    for (int b = 0; b < blocks; ++b) {
      std::vector<LComplex> sub(static_cast<size_t>(span));
      for (int t = 0; t < span; ++t)
        sub[size_t(t)] = z[size_t(int(Reverse(uint64_t(b), bits)) + blocks * t)];
      const std::vector<LComplex> S = fft64test::OracleComplex(sub, -1);
      for (int t = 0; t < span; ++t) {
        data[size_t(2 * (b * span + t))] = double(S[size_t(t)].real());
        data[size_t(2 * (b * span + t) + 1)] = double(S[size_t(t)].imag());
      }
    }
    const std::vector<double> before = data;
    std::vector<double> twin = data;
    ComplexFFTRadix2CombineF64_L2(data.data(), total, span, tw.data(), 0, 64);
    ComplexFFTRadix2CombineF64_L4(twin.data(), total, span, tw.data(), 0, 64);
    EXPECT_TRUE(fft64test::BitwiseEqual(twin.data(), data.data(), data.size()));
    EXPECT_TRUE(fft64test::WithinTolerance(data, whole, fft64test::Norm2(x), 10))
        << blocks << " blocks";
    std::vector<double> untouched = before;
    ComplexFFTRadix2CombineF64_L2(untouched.data(), total, span, tw.data(), 0, 2 * total);
    EXPECT_TRUE(fft64test::BitwiseEqual(untouched.data(), before.data(), before.size()));
  }
}

// Level 1 complex orders 15 to 21 (tiles from 19), levels 2 and 4 17 to 21 (whole-array
// permutation at 17, tiles from 18, tile to tile out of place; level 4 splits 19 and 20 into 256
// leaves of 2^11 and 2^12 points).
TEST(LargeOrdersF64Levels, ForwardTransformsAgainstFFTW) {
  for (const largef64test::LargeLevelUnderTest& L : largef64test::kForwardLevels) {
    ASSERT_TRUE(fftest::LevelAvailable(L.level)) << "level " << L.level;
    for (int order = L.level == 1 ? 15 : 17; order <= 21; ++order) {
      largef64test::CheckLargeOrder(L, order);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace vexaperf
