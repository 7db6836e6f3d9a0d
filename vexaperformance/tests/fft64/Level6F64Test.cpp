// Level-6 double transform: the radix kernels of 16 to 131072 points, the block kernels and the
// large orders up to complex order 21, against long-double FFTW.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "FFTOracleF64.h"
#include "Level6F64Check.h"
#include "fft64/Level6F64.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/LevelTablesF64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fft64test::Interleaved;
using fft64test::LComplex;
using fft64test::ReverseBits;
using l6test::AlignedBytes;
using l6test::Record;

using Kernel = void (*)(const double*, double*, int64_t, const double*, const int32_t*, void*);
constexpr Kernel kKernels[2] = {ComplexFFTFwdButterfliesF64_L6, ComplexFFTInvButterfliesF64_L6};

std::vector<LComplex> Points(const double* x, int64_t n) {
  std::vector<LComplex> z(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) z[size_t(i)] = {x[2 * i], x[2 * i + 1]};
  return z;
}

// The kernel tables of complex order m: the level-6 record's from m = 7 (real order 8) on, below
// that the record builders' own, on the 1024-point sine table.
struct KernelTables {
  explicit KernelTables(int m)
      : record(m >= 7 ? m + 1 : 8, kScaleNone), own(m >= 7 ? 64 : (16u << m) + 64 * 32, 0) {
    if (m >= 7) {
      twiddles = record.spec->twiddles;
      rev = record.spec->bitReversal;
      return;
    }
    auto* w = reinterpret_cast<double*>(own.p);
    BuildMixedRadixTwiddlesF64_L6(m, kSineTable1024F64, 10, w);
    auto* r = reinterpret_cast<int32_t*>(own.p + (16u << m));
    BuildBitReversalIndexTable_L6(m, r);
    twiddles = w;
    rev = r;
  }
  Record record;
  AlignedBytes own;
  const double* twiddles = nullptr;
  const int32_t* rev = nullptr;
};

// Both kernels for every size: out of place into a 32-byte-aligned destination (work and source
// untouched), other source and destination placements and in place bit for bit the same (the
// work buffer then written), within the tolerances of FFTW's DFT; the inverse of the forward
// gives M times the input.
TEST(Level6F64, RadixKernelsAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(6);
  const std::pair<size_t, size_t> placements[] = {{0, 8}, {8, 16}, {24, 0}, {16, 40}};
  for (int m = 4; m <= 17; ++m) {
    const int64_t M = int64_t(1) << m;
    const size_t doubles = size_t(2 * M);
    const KernelTables tables(m);
    fft64test::OffsetDoubles src(doubles, 0);
    l6test::FillSignal(src.data(), doubles, 500 + uint64_t(m));
    const std::vector<double> x(src.data(), src.data() + doubles);
    const long double norm = fft64test::Norm2(x);
    std::vector<double> forward;
    for (int dir = 0; dir < 2; ++dir) {
      const Kernel kernel = kKernels[dir];
      const std::vector<long double> expect =
          Interleaved(fft64test::OracleComplex(Points(x.data(), M), dir == 0 ? -1 : 1));
      AlignedBytes work(16 * size_t(M), 0xA5);
      fft64test::OffsetDoubles dst(doubles, 0);
      kernel(src.data(), dst.data(), M, tables.twiddles, tables.rev, work.p);
      ASSERT_TRUE(work.AllEqual(0xA5)) << "work written, M " << M << " dir " << dir;
      ASSERT_TRUE(fft64test::BitwiseEqual(src.data(), x.data(), doubles)) << "source written";
      ASSERT_TRUE(src.GuardsIntact() && dst.GuardsIntact()) << "M " << M;
      ASSERT_TRUE(fftest::WithinTolerance<double>(dst.data(), expect, m, norm))
          << "M " << M << " dir " << dir;
      for (const auto& [so, doff] : placements) {
        fft64test::OffsetDoubles s(doubles, so), d(doubles, doff);
        std::memcpy(s.data(), x.data(), 8 * doubles);
        kernel(s.data(), d.data(), M, tables.twiddles, tables.rev, work.p);
        ASSERT_TRUE(fft64test::BitwiseEqual(s.data(), x.data(), doubles)) << "source written";
        ASSERT_TRUE(fft64test::BitwiseEqual(d.data(), dst.data(), doubles))
            << "source at " << so << ", destination at " << doff << ", M " << M;
        ASSERT_TRUE(s.GuardsIntact() && d.GuardsIntact());
      }
      ASSERT_FALSE(work.AllEqual(0xA5)) << "misaligned destination without the work buffer";
      for (size_t off : {size_t(0), size_t(8)}) {
        fft64test::OffsetDoubles a(doubles, off);
        std::memcpy(a.data(), x.data(), 8 * doubles);
        kernel(a.data(), a.data(), M, tables.twiddles, tables.rev, work.p);
        ASSERT_TRUE(fft64test::BitwiseEqual(a.data(), dst.data(), doubles))
            << "in place at " << off << ", M " << M;
        ASSERT_TRUE(a.GuardsIntact());
      }
      if (dir == 0) forward.assign(dst.data(), dst.data() + doubles);
    }
    // Inverse of the forward: M times the input, within the error of two transforms.
    AlignedBytes work(16 * size_t(M), 0);
    std::vector<double> back(doubles);
    kKernels[1](forward.data(), back.data(), M, tables.twiddles, tables.rev, work.p);
    std::vector<long double> expect(doubles);
    for (size_t i = 0; i < doubles; ++i) expect[i] = (long double)x[i] * M;
    EXPECT_TRUE(fftest::WithinTolerance<double>(back.data(), expect, 2 * m,
                                                norm * std::sqrt((long double)M)))
        << "round trip, M " << M;
  }
}

// A unit impulse at n = 1 gives e^(∓2πik/M) at every k; where the last pass is radix 8 the output
// k = M/8 is the √½ constant of the butterflies itself, one unit below the rounded cos(π/4).
TEST(Level6F64, ImpulseAndRootHalf) {
  VEXA_REQUIRE_LEVEL(6);
  const double rootHalf = std::bit_cast<double>(uint64_t(0x3FE6A09E667F3BCC));
  for (int m : {6, 9, 12}) {
    const int64_t M = int64_t(1) << m;
    const KernelTables tables(m);
    std::vector<double> x(size_t(2 * M), 0.0), y(x.size());
    x[2] = 1.0;
    AlignedBytes work(16 * size_t(M), 0);
    for (int dir = 0; dir < 2; ++dir) {
      kKernels[dir](x.data(), y.data(), M, tables.twiddles, tables.rev, work.p);
      const long double sign = dir == 0 ? -1 : 1;
      std::vector<long double> expect(x.size());
      for (int64_t k = 0; k < M; ++k) {
        const long double a = 6.283185307179586476925286766559L * k / M;
        expect[size_t(2 * k)] = std::cos(a);
        expect[size_t(2 * k + 1)] = sign * std::sin(a);
      }
      EXPECT_TRUE(fft64test::WithinTolerance(y, expect, 1.0L, m)) << "M " << M;
      if (m != 12) {
        EXPECT_EQ(y[size_t(M / 4)], rootHalf) << "M " << M;
        EXPECT_EQ(y[size_t(M / 4 + 1)], double(sign) * rootHalf) << "M " << M;
      }
    }
  }
}

// At M = 16 a point z at n = 1 meets one twiddle product, in the last pass, and otherwise only
// sums with zeros and turns by ±i: output 4t + k is (∓i)^t times z·(C + iS) of the table's
// power-1 entry k, formed as (fma(−S, b, C·a), fma(S, a, C·b)) (inverse: the conjugate product,
// (fma(S, b, C·a), fma(−S, a, C·b))), bit for bit.
TEST(Level6F64, TwiddleProductsFused) {
  VEXA_REQUIRE_LEVEL(6);
  const KernelTables tables(4);
  const double* w = tables.twiddles;
  std::vector<double> values(64);
  l6test::FillSignal(values.data(), values.size(), 1616);
  AlignedBytes work(256, 0);
  for (size_t v = 0; v < values.size(); v += 2) {
    const double a = values[v], b = values[v + 1];
    std::vector<double> x(32, 0.0), y(32);
    x[2] = a;
    x[3] = b;
    for (int dir = 0; dir < 2; ++dir) {
      kKernels[dir](x.data(), y.data(), 16, w, tables.rev, work.p);
      for (int k = 0; k < 4; ++k) {
        const double C = w[k], S = w[4 + k];
        double re = dir == 0 ? std::fma(-S, b, C * a) : std::fma(S, b, C * a);
        double im = dir == 0 ? std::fma(S, a, C * b) : std::fma(-S, a, C * b);
        for (int t = 0; t < 4; ++t) {
          ASSERT_EQ(y[size_t(2 * (4 * t + k))], re) << "dir " << dir << " k " << k << " t " << t;
          ASSERT_EQ(y[size_t(2 * (4 * t + k) + 1)], im) << "dir " << dir << " k " << k;
          // Next output: times −i forward, +i inverse.
          const double r = re;
          re = dir == 0 ? im : -im;
          im = dir == 0 ? -r : r;
        }
      }
    }
  }
}

// The schedules of the kernel's table as passes (radix, span before the pass) after the
// untwiddled first pass, laid out in the test from angles in long double: a kernel that ran
// another schedule would read other values and miss FFTW's DFT.
struct Schedule {
  int m;
  std::vector<std::pair<int, int>> passes;
};

std::vector<double> ScheduleTable(const Schedule& s) {
  std::vector<double> w;
  const long double twoPi = 6.283185307179586476925286766559L;
  for (const auto& [radix, c] : s.passes)
    for (int g = 0; g < c / 4; ++g)
      for (int p = 1; p < radix; ++p) {
        for (int part = 0; part < 2; ++part)
          for (int k = 4 * g; k < 4 * g + 4; ++k) {
            const long double a = twoPi * ((long double)(k * p) / (radix * c));
            w.push_back(part == 0 ? double(std::cos(a)) : double(-std::sin(a)));
          }
      }
  return w;
}

TEST(Level6F64, KernelSchedules) {
  VEXA_REQUIRE_LEVEL(6);
  const Schedule schedules[] = {
      {4, {{4, 4}}},
      {9, {{8, 8}, {8, 64}}},                        // M = 512 ends with a radix-8 pass
      {11, {{8, 4}, {4, 32}, {4, 128}, {4, 512}}},   // M = 2048: 8, 4, 4 in each block, then last
      {13, {{8, 4}, {8, 32}, {8, 256}, {4, 2048}}},  // M = 8192: blocks stop at span 256
      {17, {{8, 4}, {8, 32}, {4, 256}, {8, 1024}, {4, 8192}, {4, 32768}}},
  };
  for (const Schedule& s : schedules) {
    const int64_t M = int64_t(1) << s.m;
    const std::vector<double> table = ScheduleTable(s);
    ASSERT_EQ(table.size(), size_t(2 * (M - (s.m >= 11 || s.m == 4 ? 4 : 8)))) << "M " << M;
    AlignedBytes tw(8 * table.size(), 0), work(16 * size_t(M), 0);
    std::memcpy(tw.p, table.data(), 8 * table.size());
    const KernelTables tables(s.m);
    std::vector<double> x(size_t(2 * M));
    l6test::FillSignal(x.data(), x.size(), 900 + uint64_t(s.m));
    for (int dir = 0; dir < 2; ++dir) {
      std::vector<double> y(x.size());
      kKernels[dir](x.data(), y.data(), M, reinterpret_cast<const double*>(tw.p), tables.rev,
                    work.p);
      EXPECT_TRUE(fft64test::WithinTolerance(
          y, Interleaved(fft64test::OracleComplex(Points(x.data(), M), dir == 0 ? -1 : 1)),
          fft64test::Norm2(x), s.m))
          << "M " << M << " dir " << dir;
    }
  }
}

// Split-by-4 blocks back to interleaved points.
std::vector<double> FromSplit(const double* p, int64_t n) {
  std::vector<double> v(size_t(2 * n));
  for (int64_t k = 0; k < n; ++k) {
    v[size_t(2 * k)] = p[8 * (k / 4) + k % 4];
    v[size_t(2 * k + 1)] = p[8 * (k / 4) + 4 + k % 4];
  }
  return v;
}

std::vector<double> Reversed(const std::vector<double>& x, int bits) {
  std::vector<double> r(x.size());
  for (size_t p = 0; p < x.size() / 2; ++p) {
    const uint64_t q = ReverseBits(p, bits);
    r[2 * p] = x[2 * q];
    r[2 * p + 1] = x[2 * q + 1];
  }
  return r;
}

// Block kernels, d = 2^14 .. 2^17 on the table of the record of complex order s: the forward
// output (split-by-4) is FFTW's DFT and, bit for bit, the radix kernel's result on the natural
// order input; a block off the 32-byte boundary gives the same bits through the work buffer;
// the forward result re-interleaved and bit-reversed returns d times the input through the
// inverse block kernel.
TEST(Level6F64, BlockKernels) {
  VEXA_REQUIRE_LEVEL(6);
  for (int s = 14; s <= 17; ++s) {
    const int64_t d = int64_t(1) << s;
    const size_t doubles = size_t(2 * d);
    const Record rec(s + 1, kScaleNone);
    ASSERT_EQ(rec.status, 0);
    std::vector<double> x(doubles);
    l6test::FillSignal(x.data(), doubles, 1400 + uint64_t(s));
    const long double norm = fft64test::Norm2(x);

    AlignedBytes work(16 * size_t(d), 0x3C);
    fft64test::OffsetDoubles block(doubles, 0);
    const std::vector<double> rev = Reversed(x, s);
    std::memcpy(block.data(), rev.data(), 8 * doubles);
    ComplexFFTFwdBlockButterfliesF64_L6(block.data(), d, rec.spec->twiddles, work.p);
    ASSERT_TRUE(work.AllEqual(0x3C)) << "aligned block used the work buffer, d " << d;
    ASSERT_TRUE(block.GuardsIntact());
    const std::vector<double> y = FromSplit(block.data(), d);
    ASSERT_TRUE(fft64test::WithinTolerance(
        y, Interleaved(fft64test::OracleComplex(Points(x.data(), d), -1)), norm, s))
        << "d " << d;
    std::vector<double> kernelOut(doubles);
    ComplexFFTFwdButterfliesF64_L6(x.data(), kernelOut.data(), d, rec.spec->twiddles,
                                   rec.spec->bitReversal, work.p);
    ASSERT_TRUE(fft64test::BitwiseEqual(y.data(), kernelOut.data(), doubles)) << "d " << d;

    for (size_t off : {size_t(8), size_t(16)}) {
      fft64test::OffsetDoubles b(doubles, off);
      std::memcpy(b.data(), rev.data(), 8 * doubles);
      ComplexFFTFwdBlockButterfliesF64_L6(b.data(), d, rec.spec->twiddles, work.p);
      ASSERT_TRUE(fft64test::BitwiseEqual(b.data(), block.data(), doubles))
          << "block at " << off << ", d " << d;
      ASSERT_TRUE(b.GuardsIntact());
    }
    ASSERT_FALSE(work.AllEqual(0x3C)) << "misaligned block without the work buffer, d " << d;

    std::vector<double> back = Reversed(y, s);
    ComplexFFTInvBlockButterfliesF64_L6(back.data(), d, rec.spec->twiddles, work.p);
    const std::vector<double> z = FromSplit(back.data(), d);
    std::vector<long double> expect(doubles);
    for (size_t i = 0; i < doubles; ++i) expect[i] = (long double)x[i] * d;
    EXPECT_TRUE(
        fftest::WithinTolerance<double>(z.data(), expect, 2 * s, norm * std::sqrt((long double)d)))
        << "round trip, d " << d;
  }
}

// Real orders 19 to 22: two radix-4 column passes over 16 blocks of 2^14 to 2^17 points.
TEST(Level6F64, LargeOrdersAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(6);
  for (int L = 18; L <= 21; ++L)
    l6test::CheckLargeOrder(L, {{0, 0}, {8, 16}, {16, 8}, {0, 24}}, {0, 8});
}

}  // namespace
}  // namespace vexaperf
