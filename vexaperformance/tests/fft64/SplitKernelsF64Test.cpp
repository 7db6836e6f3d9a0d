// The double kernels of levels 2 and 4 that no entry calls: separate-array transform and passes,
// column-pair transforms and the radix-8 stage, against long-double FFTW and, bit for bit, against
// the interleaved kernels they stand beside. Tables are built here from their formats and from
// the pass plan's rule, with NaN after the last section.
#include "fft64/SplitKernelsF64.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "FFTOracleF64.h"
#include "Level2ReferenceF64.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/MiddleOrdersF64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fft64test::LComplex;
using fft64test::OffsetDoubles;

const long double kPi = std::acos(-1.0L);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

int Log2(uint64_t n) { return std::countr_zero(n); }

// Radices of the passes, first to last.
std::vector<int> Plan(uint64_t n) {
  std::vector<int> plan{n == 64 || (n >= 512 && n != 1024) ? 8 : 4};
  for (uint64_t s = uint64_t(plan[0]); s < n; s *= uint64_t(plan.back())) {
    const uint64_t q = n / s;
    plan.push_back(q == 4 || q == 8 ? int(q) : q == 16 || q == 32 || q == 128 ? 4 : 8);
  }
  return plan;
}

std::vector<int32_t> IndexTable(uint64_t n) {
  std::vector<int32_t> t(n / 4 + 1, 0);
  for (uint64_t g = 0; g < n / 4; ++g) t[g] = int32_t(2 * fft64test::ReverseBits(g, Log2(n) - 2));
  return t;
}

// Seven (or three) entries Re w^(e·k), Re w^(e·(k+1)), Im.., Im.. per pair k of span s, w =
// e^(-2πi/d).
void AppendRecords(std::vector<double>& t, uint64_t s, int R, uint64_t d) {
  for (uint64_t k = 0; k < s; k += 2)
    for (int e = 1; e < R; ++e) {
      for (uint64_t c = k; c < k + 2; ++c) t.push_back(double(std::cos(2 * kPi * e * c / d)));
      for (uint64_t c = k; c < k + 2; ++c) t.push_back(double(-std::sin(2 * kPi * e * c / d)));
    }
}

OffsetDoubles Aligned(const std::vector<double>& v, size_t pad = 64) {
  OffsetDoubles b(v.size() + pad, 0);
  std::memcpy(b.data(), v.data(), v.size() * sizeof(double));
  for (size_t i = v.size(); i < b.size(); ++i) b[i] = kNaN;
  return b;
}

OffsetDoubles PassTwiddles(uint64_t n) {
  std::vector<double> t;
  const auto plan = Plan(n);
  uint64_t s = uint64_t(plan[0]);
  for (size_t p = 1; p < plan.size(); ++p, s *= uint64_t(plan[p - 1]))
    AppendRecords(t, s, plan[p], s * plan[p]);
  return Aligned(t);
}

// Interleaved long-double DFT of interleaved doubles.
std::vector<long double> Reference(const std::vector<double>& x, int sign) {
  std::vector<LComplex> z(x.size() / 2);
  for (size_t p = 0; p < z.size(); ++p) z[p] = {x[2 * p], x[2 * p + 1]};
  const auto Z = fft64test::OracleComplex(z, sign);
  std::vector<long double> r;
  for (const auto& v : Z) {
    r.push_back(v.real());
    r.push_back(v.imag());
  }
  return r;
}

std::vector<double> Interleave(const double* re, const double* im, size_t n) {
  std::vector<double> v(2 * n);
  for (size_t i = 0; i < n; ++i) {
    v[2 * i] = re[i];
    v[2 * i + 1] = im[i];
  }
  return v;
}

struct Level {
  int level;
  decltype(&ComplexFFTFwdKernelSplitF64_L2) kernel[2];
  decltype(&ComplexFFTFwdButterfliesSplitF64_L2) butterflies[2];
  decltype(&ComplexFFTFwdColumnPairF64_L2) columns[2];
  decltype(&ComplexFFTFwdColumnPairSplitF64_L2) columnsSplit[2];
  decltype(&ComplexFFTFwdRadix8FinalF64_L2) final[2];
  decltype(&ComplexFFTFwdRadix8FinalSplitF64_L2) finalSplit[2];
};

const Level kL2 = {2,
                   {ComplexFFTFwdKernelSplitF64_L2, ComplexFFTInvKernelSplitF64_L2},
                   {ComplexFFTFwdButterfliesSplitF64_L2, ComplexFFTInvButterfliesSplitF64_L2},
                   {ComplexFFTFwdColumnPairF64_L2, ComplexFFTInvColumnPairF64_L2},
                   {ComplexFFTFwdColumnPairSplitF64_L2, ComplexFFTInvColumnPairSplitF64_L2},
                   {ComplexFFTFwdRadix8FinalF64_L2, ComplexFFTInvRadix8FinalF64_L2},
                   {ComplexFFTFwdRadix8FinalSplitF64_L2, ComplexFFTInvRadix8FinalSplitF64_L2}};
const Level kL4 = {4,
                   {ComplexFFTFwdKernelSplitF64_L4, ComplexFFTInvKernelSplitF64_L4},
                   {ComplexFFTFwdButterfliesSplitF64_L4, ComplexFFTInvButterfliesSplitF64_L4},
                   {ComplexFFTFwdColumnPairF64_L4, ComplexFFTInvColumnPairF64_L4},
                   {ComplexFFTFwdColumnPairSplitF64_L4, ComplexFFTInvColumnPairSplitF64_L4},
                   {ComplexFFTFwdRadix8FinalF64_L4, ComplexFFTInvRadix8FinalF64_L4},
                   {ComplexFFTFwdRadix8FinalSplitF64_L4, ComplexFFTInvRadix8FinalSplitF64_L4}};

void RequireLevels() {
  for (int level : {2, 4}) ASSERT_TRUE(fftest::LevelAvailable(level)) << "level " << level;
}

class SplitF64Sizes : public ::testing::TestWithParam<uint64_t> {};

// Split kernels: FFTW within tolerance and the operation order to the bit; in place, any array at
// 8 modulo 16 and level 4 give the same bits; the interleaved kernel's bits for n = 8 and a
// radix-4 first pass.
TEST_P(SplitF64Sizes, KernelsMatchTheOracleOnEveryPath) {
  RequireLevels();
  const uint64_t n = GetParam();
  const auto index = IndexTable(n);
  const OffsetDoubles tw = PassTwiddles(n);
  for (int inv = 0; inv < 2; ++inv) {
    const auto x = fft64test::Signal(int64_t(2 * n), uint32_t(n + inv));
    std::vector<double> re(n), im(n);
    for (uint64_t i = 0; i < n; ++i) {
      re[i] = x[2 * i];
      im[i] = x[2 * i + 1];
    }
    OffsetDoubles work(2 * n, 0), dRe(n, 0), dIm(n, 0);
    kL2.kernel[inv](re.data(), im.data(), dRe.data(), dIm.data(), int32_t(n), tw.data(),
                    index.data(), work.data());
    const auto got = Interleave(dRe.data(), dIm.data(), n);
    EXPECT_TRUE(
        fft64test::WithinTolerance(got, Reference(x, inv ? 1 : -1), fft64test::Norm2(x), Log2(n)))
        << "n " << n << " inverse " << inv;

    struct Place {
      size_t srcRe, srcIm, dstRe, dstIm;
      bool inPlace;
      const Level* level;
    };
    for (const Place& p : {Place{8, 0, 0, 0, false, &kL2}, Place{0, 8, 0, 0, false, &kL2},
                           Place{0, 0, 8, 0, false, &kL2}, Place{0, 0, 0, 8, false, &kL2},
                           Place{8, 8, 8, 8, false, &kL2}, Place{0, 0, 0, 0, true, &kL2},
                           Place{8, 8, 0, 0, true, &kL2}, Place{0, 0, 0, 0, false, &kL4},
                           Place{8, 8, 8, 8, true, &kL4}}) {
      OffsetDoubles sRe(n, p.srcRe), sIm(n, p.srcIm), oRe(n, p.dstRe), oIm(n, p.dstIm);
      std::memcpy(sRe.data(), re.data(), n * sizeof(double));
      std::memcpy(sIm.data(), im.data(), n * sizeof(double));
      double* toRe = p.inPlace ? sRe.data() : oRe.data();
      double* toIm = p.inPlace ? sIm.data() : oIm.data();
      p.level->kernel[inv](sRe.data(), sIm.data(), toRe, toIm, int32_t(n), tw.data(), index.data(),
                           work.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(toRe, dRe.data(), n) &&
                  fft64test::BitwiseEqual(toIm, dIm.data(), n) && sRe.GuardsIntact() &&
                  oRe.GuardsIntact() && oIm.GuardsIntact())
          << "n " << n << " inverse " << inv << " offsets " << p.srcRe << p.srcIm << p.dstRe
          << p.dstIm << " in place " << p.inPlace << " level " << p.level->level;
    }

    // Every operation in its order, the first pass's radix-8 rotations as sums of products.
    std::vector<fft64test::Cd> z(n);
    for (uint64_t p = 0; p < n; ++p) z[p] = {x[2 * p], x[2 * p + 1]};
    const auto want = fft64test::Level2Reference{inv != 0, true}.Run(z, tw.data());
    EXPECT_TRUE(fft64test::BitwiseEqual(got.data(), &want[0].re, 2 * n)) << "n " << n;

    if (n == 8 || Plan(n)[0] == 4) {
      OffsetDoubles out(2 * n, 0);
      (inv ? ComplexFFTInvKernelF64_L2 : ComplexFFTFwdKernelF64_L2)(
          x.data(), out.data(), n, tw.data(), index.data(), work.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(got.data(), out.data(), 2 * n)) << "n " << n;
    }
  }
}

// Split butterflies on bit-reversed arrays: the interleaved butterflies' mode-1 bits, FFTW's
// values, level 4 alike, arrays at 8 modulo 16 alike.
class SplitButterfliesF64Sizes : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SplitButterfliesF64Sizes, EqualTheInterleavedOnes) {
  RequireLevels();
  const uint64_t n = GetParam();
  const OffsetDoubles tw = PassTwiddles(n);
  for (int inv = 0; inv < 2; ++inv) {
    const auto x = fft64test::Signal(int64_t(2 * n), uint32_t(3 * n + inv));
    OffsetDoubles block(2 * n, 0), work(2 * n, 0);
    for (uint64_t p = 0; p < n; ++p) {
      const uint64_t r = fft64test::ReverseBits(p, Log2(n));
      block[2 * p] = x[2 * r];
      block[2 * p + 1] = x[2 * r + 1];
    }
    std::vector<double> re(n), im(n);
    for (uint64_t p = 0; p < n; ++p) {
      re[p] = block[2 * p];
      im[p] = block[2 * p + 1];
    }
    (inv ? ComplexFFTInvButterfliesF64_L2 : ComplexFFTFwdButterfliesF64_L2)(
        block.data(), n, tw.data(), work.data(), 1);
    EXPECT_TRUE(fft64test::WithinTolerance(std::vector<double>(block.data(), block.data() + 2 * n),
                                           Reference(x, inv ? 1 : -1), fft64test::Norm2(x),
                                           Log2(n)));
    for (const Level* L : {&kL2, &kL4})
      for (size_t off : {0, 8}) {
        OffsetDoubles bRe(n, off), bIm(n, 8 - off);
        std::memcpy(bRe.data(), re.data(), n * sizeof(double));
        std::memcpy(bIm.data(), im.data(), n * sizeof(double));
        L->butterflies[inv](bRe.data(), bIm.data(), int64_t(n), tw.data(), work.data());
        EXPECT_TRUE(fft64test::BitwiseEqual(Interleave(bRe.data(), bIm.data(), n).data(),
                                            block.data(), 2 * n))
            << "n " << n << " inverse " << inv << " level " << L->level << " offset " << off;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKernelSize, SplitF64Sizes,
                         ::testing::Values(8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                           16384, 32768, 65536));
// The passes have no 8-point path.
INSTANTIATE_TEST_SUITE_P(EveryPassSize, SplitButterfliesF64Sizes,
                         ::testing::Values(16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384,
                                           32768, 65536));

// Twiddles of the radix-8 stage joining rows of f points: block j, entry k: w_k(2j), w_k(2j+1),
// w_k(p) = e^(-2πi·k·p/(8f)).
OffsetDoubles StageTwiddles(uint64_t f) {
  std::vector<double> t;
  AppendRecords(t, f, 8, 8 * f);
  return Aligned(t);
}

class ColumnPairF64Sizes : public ::testing::TestWithParam<uint64_t> {};

// Four column-pair calls and one radix-8 stage give the 8P-point DFT, interleaved and split;
// the split column pairs equal the interleaved ones; unaligned and in-place calls and level 4
// give the same bits.
TEST_P(ColumnPairF64Sizes, FourPairsAndTheStageGiveTheWholeTransform) {
  RequireLevels();
  const uint64_t P = GetParam(), N = 8 * P;
  const auto index = IndexTable(P);
  const OffsetDoubles tw = PassTwiddles(P), stage = StageTwiddles(P);
  for (int inv = 0; inv < 2; ++inv) {
    const auto x = fft64test::Signal(int64_t(2 * N), uint32_t(7 * P + inv));
    const auto expect = Reference(x, inv ? 1 : -1);
    const long double norm = fft64test::Norm2(x);
    std::vector<double> re(N), im(N);
    for (uint64_t i = 0; i < N; ++i) {
      re[i] = x[2 * i];
      im[i] = x[2 * i + 1];
    }
    OffsetDoubles rows(2 * N, 0), work(4 * P, 0);
    for (uint64_t j = 0; j < 4; ++j)
      kL2.columns[inv](x.data() + 4 * j, rows.data() + 4 * P * j, int64_t(P), tw.data(),
                       index.data(), work.data());
    OffsetDoubles out(2 * N, 0);
    kL2.final[inv](rows.data(), out.data(), int64_t(P), int64_t(P), stage.data());
    EXPECT_TRUE(fft64test::WithinTolerance(std::vector<double>(out.data(), out.data() + 2 * N),
                                           expect, norm, Log2(N)))
        << "P " << P << " inverse " << inv;

    for (const Level* L : {&kL2, &kL4}) {
      // Split column pairs (planes at 8 modulo 16 on level 4) give the same rows.
      OffsetDoubles sRe(N, L == &kL4 ? 8 : 0), sIm(N, 0), splitRows(2 * N, 0);
      std::memcpy(sRe.data(), re.data(), N * sizeof(double));
      std::memcpy(sIm.data(), im.data(), N * sizeof(double));
      for (uint64_t j = 0; j < 4; ++j)
        L->columnsSplit[inv](sRe.data() + 2 * j, sIm.data() + 2 * j, splitRows.data() + 4 * P * j,
                             int64_t(P), tw.data(), index.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(splitRows.data(), rows.data(), 2 * N))
          << "split column pairs, P " << P << " level " << L->level;

      // Interleaved column pairs from a source and into a destination at 8 modulo 16, and in place.
      OffsetDoubles src(2 * N, 8), dst(2 * N, 8);
      std::memcpy(src.data(), x.data(), 2 * N * sizeof(double));
      for (uint64_t j = 0; j < 4; ++j)
        L->columns[inv](src.data() + 4 * j, dst.data() + 4 * P * j, int64_t(P), tw.data(),
                        index.data(), work.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(dst.data(), rows.data(), 2 * N) && dst.GuardsIntact());
      OffsetDoubles inPlace(16 * P, L == &kL4 ? 8 : 0);
      std::memcpy(inPlace.data(), x.data(), 2 * N * sizeof(double));
      L->columns[inv](inPlace.data(), inPlace.data(), int64_t(P), tw.data(), index.data(),
                      work.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(inPlace.data(), rows.data(), 4 * P))
          << "in place, P " << P << " level " << L->level;

      // The stage: split output at 8 modulo 16, interleaved in place and unaligned.
      OffsetDoubles zRe(N, 8), zIm(N, 0);
      L->finalSplit[inv](rows.data(), zRe.data(), zIm.data(), int64_t(P), int32_t(P), stage.data());
      EXPECT_TRUE(
          fft64test::BitwiseEqual(Interleave(zRe.data(), zIm.data(), N).data(), out.data(), 2 * N));
      OffsetDoubles same(2 * N, 0), odd(2 * N, 8);
      std::memcpy(same.data(), rows.data(), 2 * N * sizeof(double));
      L->final[inv](same.data(), same.data(), int64_t(P), int64_t(P), stage.data());
      L->final[inv](rows.data(), odd.data(), int64_t(P), int64_t(P), stage.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(same.data(), out.data(), 2 * N) &&
                  fft64test::BitwiseEqual(odd.data(), out.data(), 2 * N) && odd.GuardsIntact())
          << "stage, P " << P << " level " << L->level;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlan, ColumnPairF64Sizes,
                         ::testing::Values(16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192));

// The tables of the levels' own records serve the split kernels and the column pairs: real orders
// 7 to 17 (the column pairs to 13, whose whole transform has 8P points).
TEST(SplitKernelsF64, RecordTablesServeTheKernels) {
  RequireLevels();
  struct Row {
    const Level* level;
    int (*create)(RealFFTSpecF64**, int, int, int);
    int (*release)(RealFFTSpecF64*);
  };
  for (const Row& r : {Row{&kL2, RealFFTCreateF64_L2, RealFFTFreeF64_L2},
                       Row{&kL4, RealFFTCreateF64_L4, RealFFTFreeF64_L4}})
    for (int order = 7; order <= 17; ++order) {
      const uint64_t n = uint64_t(1) << (order - 1);
      RealFFTSpecF64* spec = nullptr;
      ASSERT_EQ(r.create(&spec, order, kScaleNone, 0), 0);
      const auto x = fft64test::Signal(int64_t(16 * n), uint32_t(90 + order));
      std::vector<double> re(8 * n), im(8 * n);
      for (uint64_t i = 0; i < 8 * n; ++i) {
        re[i] = x[2 * i];
        im[i] = x[2 * i + 1];
      }
      OffsetDoubles dRe(n, 0), dIm(n, 0), work(4 * n, 0);
      r.level->kernel[0](re.data(), im.data(), dRe.data(), dIm.data(), int32_t(n), spec->twiddles,
                         spec->bitReversal, work.data());
      const std::vector<double> head(x.begin(), x.begin() + int64_t(2 * n));
      EXPECT_TRUE(fft64test::WithinTolerance(Interleave(dRe.data(), dIm.data(), n),
                                             Reference(head, -1), fft64test::Norm2(head),
                                             order - 1))
          << "level " << r.level->level << " order " << order;
      if (order <= 13) {
        OffsetDoubles rows(16 * n, 0), out(16 * n, 0);
        const OffsetDoubles stage = StageTwiddles(n);
        for (uint64_t j = 0; j < 4; ++j)
          r.level->columnsSplit[1](re.data() + 2 * j, im.data() + 2 * j, rows.data() + 4 * n * j,
                                   int64_t(n), spec->twiddles, spec->bitReversal);
        r.level->final[1](rows.data(), out.data(), int64_t(n), int64_t(n), stage.data());
        EXPECT_TRUE(fft64test::WithinTolerance(std::vector<double>(out.data(), out.data() + 16 * n),
                                               Reference(x, 1), fft64test::Norm2(x), order + 2))
            << "column pairs, level " << r.level->level << " order " << order;
      }
      r.release(spec);
    }
}

// A stage over n < f points writes points 0 .. n-1 of every row and nothing else; n = 0 or 1
// writes nothing.
TEST(Radix8StageF64, WritesOnlyTheAskedPoints) {
  RequireLevels();
  const uint64_t f = 16;
  const OffsetDoubles stage = StageTwiddles(f);
  OffsetDoubles rows(16 * f, 0);
  const auto x = fft64test::Signal(int64_t(16 * f), 5);
  std::memcpy(rows.data(), x.data(), x.size() * sizeof(double));
  OffsetDoubles full(16 * f, 0), fullRe(8 * f, 0), fullIm(8 * f, 0);
  kL2.final[0](rows.data(), full.data(), int64_t(f), int64_t(f), stage.data());
  kL2.finalSplit[0](rows.data(), fullRe.data(), fullIm.data(), int64_t(f), int32_t(f),
                    stage.data());
  for (int64_t n : {0, 1, 2, 6, 10}) {
    const uint64_t done = n < 2 ? 0 : uint64_t(n);
    OffsetDoubles out(16 * f, 0), oRe(8 * f, 8), oIm(8 * f, 0);
    for (size_t i = 0; i < out.size(); ++i) out[i] = kNaN;
    for (size_t i = 0; i < oRe.size(); ++i) oRe[i] = oIm[i] = kNaN;
    for (const Level* L : {&kL2, &kL4}) {
      L->final[0](rows.data(), out.data(), int64_t(f), n, stage.data());
      L->finalSplit[0](rows.data(), oRe.data(), oIm.data(), int64_t(f), int32_t(n), stage.data());
      for (uint64_t m = 0; m < 8; ++m)
        for (uint64_t p = 0; p < f; ++p) {
          const uint64_t i = m * f + p;
          if (p < done) {
            EXPECT_TRUE(fft64test::BitwiseEqual(out.data() + 2 * i, full.data() + 2 * i, 2) &&
                        fft64test::BitwiseEqual(oRe.data() + i, fullRe.data() + i, 1) &&
                        fft64test::BitwiseEqual(oIm.data() + i, fullIm.data() + i, 1))
                << "n " << n << " row " << m << " point " << p;
          } else {
            EXPECT_TRUE(std::isnan(out[2 * i]) && std::isnan(out[2 * i + 1]) &&
                        std::isnan(oRe[i]) && std::isnan(oIm[i]))
                << "n " << n << " row " << m << " point " << p << " written";
          }
        }
    }
    EXPECT_TRUE(out.GuardsIntact() && oRe.GuardsIntact() && oIm.GuardsIntact());
  }
}

}  // namespace
}  // namespace vexaperf
