// The double middle orders of levels 1, 2 and 4 (fused complex kernels, scaling, forward
// recombination) and the inverse recombinations of levels 1 to 4, against long-double FFTW.
// Kernel tables are written here from their formats and from the pass plans as literal rows, so
// a kernel that walks another plan reads the wrong twiddles and misses the oracle.
#include "fft64/MiddleOrdersF64.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "FFTOracleF64.h"
#include "Level2ReferenceF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/Level4F64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fft64test::LComplex;
using fft64test::OffsetDoubles;

const long double kPi = std::acos(-1.0L);

int Log2(uint64_t n) { return std::countr_zero(n); }

int Reverse(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) r |= ((v >> i) & 1) << (bits - 1 - i);
  return r;
}

// ---- kernels ----------------------------------------------------------------------------------

using KernelFn = void (*)(const double*, double*, uint64_t, const double*, const int32_t*, void*);

struct KernelLevel {
  int level;
  KernelFn forward;
  KernelFn inverse;
  std::map<uint64_t, std::vector<int>> plans;  // radices of the passes, first to last
};

const KernelLevel kLevel1 = {1,
                             ComplexFFTFusedForwardF64_L1,
                             ComplexFFTFusedInverseF64_L1,
                             {{64, {4, 4, 4}},
                              {128, {8, 4, 4}},
                              {256, {8, 8, 4}},
                              {512, {8, 8, 8}},
                              {1024, {8, 8, 4, 4}},
                              {2048, {8, 8, 8, 4}},
                              {4096, {8, 8, 8, 8}},
                              {8192, {8, 8, 8, 4, 4}},
                              {16384, {8, 8, 8, 8, 4}}}};

const KernelLevel kLevel2 = {2,
                             ComplexFFTFwdKernelF64_L2,
                             ComplexFFTInvKernelF64_L2,
                             {{8, {}},
                              {16, {4, 4}},
                              {32, {4, 8}},
                              {64, {8, 8}},
                              {128, {4, 4, 8}},
                              {256, {4, 8, 8}},
                              {512, {8, 8, 8}},
                              {1024, {4, 8, 4, 8}},
                              {2048, {8, 8, 4, 8}},
                              {4096, {8, 8, 8, 8}},
                              {8192, {8, 8, 4, 4, 8}},
                              {16384, {8, 8, 8, 4, 8}},
                              {32768, {8, 8, 8, 8, 8}},
                              {65536, {8, 8, 8, 4, 4, 8}}}};

// Level 4 builds the level-2 kernels again: the same plan.
const KernelLevel kLevel4 = {4, ComplexFFTFwdKernelF64_L4, ComplexFFTInvKernelF64_L4,
                             kLevel2.plans};

// T[g] = 2·rev(g) over log2(n) - 2 bits, then the terminating 0.
std::vector<int32_t> IndexTable(uint64_t n) {
  const int bits = Log2(n) - 2;
  std::vector<int32_t> t(n / 4 + 1, 0);
  for (uint64_t g = 0; g < n / 4; ++g) t[g] = 2 * Reverse(int(g), bits);
  return t;
}

// Per pass after the first, per column pair (j, j+1), per multiple e: cos, cos, -sin, -sin of
// 2πe·j/d and 2πe·(j+1)/d. The doubles after the last section are NaN: reading past the plan
// poisons the result.
OffsetDoubles PassTwiddles(uint64_t n, const std::vector<int>& plan) {
  OffsetDoubles t(2 * n + 64, 0);
  size_t w = 0;
  uint64_t s = plan.empty() ? n : uint64_t(plan[0]);
  for (size_t p = 1; p < plan.size(); ++p) {
    const uint64_t d = s * uint64_t(plan[p]);
    for (uint64_t j = 0; j < s; j += 2)
      for (int e = 1; e < plan[p]; ++e) {
        for (uint64_t c = j; c < j + 2; ++c) t[w + (c - j)] = double(std::cos(2 * kPi * e * c / d));
        for (uint64_t c = j; c < j + 2; ++c)
          t[w + 2 + (c - j)] = double(-std::sin(2 * kPi * e * c / d));
        w += 4;
      }
    s = d;
  }
  EXPECT_EQ(s, n) << "plan of n = " << n;
  for (size_t i = w; i < t.size(); ++i) t[i] = std::numeric_limits<double>::quiet_NaN();
  return t;
}

std::vector<long double> Reference(const std::vector<double>& x, int sign) {
  const size_t n = x.size() / 2;
  std::vector<LComplex> z(n);
  for (size_t p = 0; p < n; ++p) z[p] = {x[2 * p], x[2 * p + 1]};
  const auto Z = fft64test::OracleComplex(z, sign);
  std::vector<long double> r(2 * n);
  for (size_t k = 0; k < n; ++k) {
    r[2 * k] = Z[k].real();
    r[2 * k + 1] = Z[k].imag();
  }
  return r;
}

void Fill(OffsetDoubles& b, const std::vector<double>& x) {
  std::memcpy(b.data(), x.data(), x.size() * sizeof(double));
}
std::vector<double> Contents(const OffsetDoubles& b) {
  return std::vector<double>(b.data(), b.data() + b.size());
}

struct KernelCase {
  const KernelLevel* level;
  uint64_t n;
};

class MiddleKernelsF64 : public ::testing::TestWithParam<KernelCase> {};

// Out of place into an aligned destination is checked against FFTW (work area untouched); in
// place, a destination or source 8 bytes off a 16-byte boundary and in place off it give the same
// bits.
TEST_P(MiddleKernelsF64, EveryPathMatchesTheOracleBitForBit) {
  const KernelLevel& L = *GetParam().level;
  const uint64_t n = GetParam().n;
  VEXA_REQUIRE_LEVEL(L.level);
  const int m = Log2(n);
  const auto index = IndexTable(n);
  const auto tw = PassTwiddles(n, L.plans.at(n));
  const auto x = fft64test::Signal(2 * n, 900 + m);
  const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
  for (int sign : {-1, +1}) {
    SCOPED_TRACE(::testing::Message() << "level " << L.level << " n=" << n << " sign " << sign);
    const KernelFn run = sign < 0 ? L.forward : L.inverse;
    OffsetDoubles src(2 * n, 0), dst(2 * n, 0), work(2 * n, 0);
    Fill(src, x);
    std::memset(work.data(), 0x5A, 16 * n);
    run(src.data(), dst.data(), n, tw.data(), index.data(), work.data());
    const auto out = Contents(dst);
    EXPECT_TRUE(fft64test::WithinTolerance(out, Reference(x, sign), norm, m));
    EXPECT_TRUE(fft64test::BitwiseEqual(src.data(), x.data(), 2 * n)) << "source kept";
    for (size_t i = 0; i < 16 * n; ++i)
      ASSERT_EQ(reinterpret_cast<const uint8_t*>(work.data())[i], 0x5A) << "work touched";

    for (size_t srcOff : {0, 8})
      for (size_t dstOff : {0, 8}) {
        if (srcOff == 0 && dstOff == 0) continue;
        OffsetDoubles s2(2 * n, srcOff), d2(2 * n, dstOff), w2(2 * n, 0);
        Fill(s2, x);
        run(s2.data(), d2.data(), n, tw.data(), index.data(), w2.data());
        EXPECT_TRUE(fft64test::BitwiseEqual(d2.data(), out.data(), 2 * n))
            << "source +" << srcOff << ", destination +" << dstOff;
        EXPECT_TRUE(d2.GuardsIntact());
      }
    for (size_t off : {0, 8}) {
      OffsetDoubles io(2 * n, off), w2(2 * n, 0);
      Fill(io, x);
      run(io.data(), io.data(), n, tw.data(), index.data(), w2.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(io.data(), out.data(), 2 * n)) << "in place +" << off;
      EXPECT_TRUE(io.GuardsIntact());
    }
  }
}

// The inverse of the forward transform returns n times the input.
TEST_P(MiddleKernelsF64, InverseOfForwardGivesNTimesTheInput) {
  const KernelLevel& L = *GetParam().level;
  const uint64_t n = GetParam().n;
  VEXA_REQUIRE_LEVEL(L.level);
  const int m = Log2(n);
  const auto index = IndexTable(n);
  const auto tw = PassTwiddles(n, L.plans.at(n));
  const auto x = fft64test::Signal(2 * n, 300 + m);
  OffsetDoubles data(2 * n, 0), work(2 * n, 0);
  Fill(data, x);
  L.forward(data.data(), data.data(), n, tw.data(), index.data(), work.data());
  L.inverse(data.data(), data.data(), n, tw.data(), index.data(), work.data());
  std::vector<long double> want(2 * n);
  for (size_t i = 0; i < 2 * n; ++i) want[i] = static_cast<long double>(n) * x[i];
  const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
  EXPECT_TRUE(fft64test::WithinTolerance(Contents(data), want,
                                         norm * std::sqrt(static_cast<long double>(n)), 2 * m));
}

std::vector<KernelCase> AllKernelCases() {
  std::vector<KernelCase> cases;
  for (const KernelLevel* L : {&kLevel1, &kLevel2, &kLevel4})
    for (const auto& [n, plan] : L->plans) cases.push_back({L, n});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllSizes, MiddleKernelsF64, ::testing::ValuesIn(AllKernelCases()),
                         [](const auto& info) {
                           return "L" + std::to_string(info.param.level->level) + "_n" +
                                  std::to_string(info.param.n);
                         });

// n = 8 reads neither table nor work area, in place or not.
TEST(MiddleKernelsF64, EightPointsNeedNoTables) {
  VEXA_REQUIRE_LEVEL(2);
  const auto x = fft64test::Signal(16, 8);
  for (int sign : {-1, +1}) {
    const auto ref = Reference(x, sign);
    const KernelFn run = sign < 0 ? ComplexFFTFwdKernelF64_L2 : ComplexFFTInvKernelF64_L2;
    std::vector<double> out(16), io = x;
    run(x.data(), out.data(), 8, nullptr, nullptr, nullptr);
    run(io.data(), io.data(), 8, nullptr, nullptr, nullptr);
    const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
    EXPECT_TRUE(fft64test::WithinTolerance(out, ref, norm, 3));
    EXPECT_TRUE(fft64test::BitwiseEqual(io.data(), out.data(), 16));
  }
}

// 65536 points of level 2 in [-1, 1] within 5e-13 of the reference everywhere.
TEST(MiddleKernelsF64, Level2LargestSizeWithinObservedAccuracy) {
  VEXA_REQUIRE_LEVEL(2);
  const uint64_t n = 65536;
  const auto index = IndexTable(n);
  const auto tw = PassTwiddles(n, kLevel2.plans.at(n));
  const auto x = fft64test::Signal(2 * n, 65536);
  OffsetDoubles src(2 * n, 0), dst(2 * n, 0), work(2 * n, 0);
  Fill(src, x);
  ComplexFFTFwdKernelF64_L2(src.data(), dst.data(), n, tw.data(), index.data(), work.data());
  const auto ref = Reference(x, -1);
  long double worst = 0;
  for (size_t i = 0; i < 2 * n; ++i) worst = std::max(worst, std::fabs(dst[i] - ref[i]));
  EXPECT_LE(worst, 5e-13L);
}

// The tables of the level's own records serve its kernel: every order the entries send to it.
TEST(MiddleKernelsF64, RecordTablesServeTheKernels) {
  struct Row {
    int level;
    int firstOrder, lastOrder;
    int (*create)(RealFFTSpecF64**, int, int, int);
    int (*release)(RealFFTSpecF64*);
    KernelFn forward;
  };
  const Row rows[] = {
      {1, 7, 15, RealFFTCreateF64_L1, RealFFTFreeF64_L1, ComplexFFTFusedForwardF64_L1},
      {2, 7, 17, RealFFTCreateF64_L2, RealFFTFreeF64_L2, ComplexFFTFwdKernelF64_L2},
      {4, 7, 17, RealFFTCreateF64_L4, RealFFTFreeF64_L4, ComplexFFTFwdKernelF64_L4},
  };
  for (const Row& r : rows) {
    if (!fftest::LevelAvailable(r.level)) GTEST_SKIP() << "processor lacks level " << r.level;
    for (int order = r.firstOrder; order <= r.lastOrder; ++order) {
      const uint64_t n = uint64_t(1) << (order - 1);
      RealFFTSpecF64* spec = nullptr;
      ASSERT_EQ(r.create(&spec, order, kScaleNone, 0), 0);
      ASSERT_GE(uint64_t(spec->workBytes), 16 * n);
      const auto x = fft64test::Signal(2 * n, 40 + order);
      OffsetDoubles src(2 * n, 0), dst(2 * n, 8), work(2 * n, 0);
      Fill(src, x);
      r.forward(src.data(), dst.data(), n, spec->twiddles, spec->bitReversal, work.data());
      const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
      EXPECT_TRUE(fft64test::WithinTolerance(Contents(dst), Reference(x, -1), norm, order - 1))
          << "level " << r.level << " order " << order;
      r.release(spec);
    }
  }
}

// The kernels' order of operations written out point by point from the level-2 definition (level 1
// shares it): the kernels give these bits for every n, which pins the pass plan, the operation
// order and √½ whatever loop shape a pass takes.
using fft64test::Cd;
using fft64test::Level2Reference;

// Kernels (their other paths give the same bits, above) and butterflies on the bit-reversed input
// (aligned block and one at 8 modulo 16, interleaved last pass) of both levels.
TEST(MiddleKernelsF64, KernelsAndButterfliesFollowTheOperationOrderToTheBit) {
  using ButterflyFn = void (*)(double*, uint64_t, const double*, void*, int32_t);
  struct Row {
    const KernelLevel* level;
    ButterflyFn butterflies[2];
  };
  const Row rows[] = {
      {&kLevel1, {ComplexFFTButterfliesF64_L1, ComplexFFTInvButterfliesF64_L1}},
      {&kLevel2, {ComplexFFTFwdButterfliesF64_L2, ComplexFFTInvButterfliesF64_L2}},
      {&kLevel4, {ComplexFFTFwdButterfliesF64_L4, ComplexFFTInvButterfliesF64_L4}},
  };
  for (const Row& row : rows) {
    VEXA_REQUIRE_LEVEL(row.level->level);
    for (const auto& [n, plan] : row.level->plans) {
      const int m = Log2(n);
      const auto index = IndexTable(n);
      const auto tw = PassTwiddles(n, plan);
      const auto x = fft64test::Signal(2 * n, 500 + m);
      std::vector<Cd> z(n);
      for (uint64_t p = 0; p < n; ++p) z[p] = {x[2 * p], x[2 * p + 1]};
      for (bool inv : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "level " << row.level->level << " n=" << n
                                          << (inv ? " inverse" : " forward"));
        const auto want = Level2Reference{inv, false, plan}.Run(z, tw.data());
        const KernelFn run = inv ? row.level->inverse : row.level->forward;
        OffsetDoubles dst(2 * n, 0), work(2 * n, 0);
        run(x.data(), dst.data(), n, tw.data(), index.data(), work.data());
        EXPECT_TRUE(fft64test::BitwiseEqual(dst.data(), &want[0].re, 2 * n)) << "kernel";
        if (n < 16) continue;
        for (size_t off : {0, 8}) {
          OffsetDoubles block(2 * n, off), work(2 * n, 0);
          for (uint64_t p = 0; p < n; ++p) {
            block[2 * p] = x[2 * uint64_t(Reverse(int(p), m))];
            block[2 * p + 1] = x[2 * uint64_t(Reverse(int(p), m)) + 1];
          }
          row.butterflies[inv](block.data(), n, tw.data(), work.data(), 1);
          EXPECT_TRUE(fft64test::BitwiseEqual(block.data(), &want[0].re, 2 * n))
              << "butterflies, block +" << off;
          EXPECT_TRUE(block.GuardsIntact());
        }
      }
    }
  }
}

// ---- scaling ----------------------------------------------------------------------------------

using ScaleFn = int32_t (*)(double, double*, int32_t);

class MultiplyConstF64Levels : public ::testing::TestWithParam<int> {};

ScaleFn ScaleOfLevel(int level) {
  return level == 1   ? MultiplyConstInPlaceF64_L1
         : level == 2 ? MultiplyConstInPlaceF64_L2
                      : MultiplyConstInPlaceF64_L4;
}

TEST_P(MultiplyConstF64Levels, ChecksAndSpecialFactors) {
  VEXA_REQUIRE_LEVEL(GetParam());
  const ScaleFn scale = ScaleOfLevel(GetParam());
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::bit_cast<double>(uint64_t{0x7ff8000000000123ULL});
  const std::vector<double> v = {1.5, -2, inf, nan, -0.0, -inf, 3e-310};
  const int count = int(v.size());
  std::vector<double> x = v;
  EXPECT_EQ(scale(2.0, nullptr, 0), -8) << "null before count";
  EXPECT_EQ(scale(2.0, x.data(), 0), -6);
  EXPECT_EQ(scale(2.0, x.data(), -1), -6);

  EXPECT_EQ(scale(1.0, x.data(), count), 0);
  EXPECT_TRUE(fft64test::BitwiseEqual(x.data(), v.data(), v.size())) << "1.0 keeps NaN and -0.0";

  for (double zero : {0.0, -0.0}) {
    x = v;
    EXPECT_EQ(scale(zero, x.data(), count), 0);
    for (double e : x) EXPECT_EQ(std::bit_cast<uint64_t>(e), 0u) << "factor " << zero;
  }

  x = v;
  EXPECT_EQ(scale(std::numeric_limits<double>::quiet_NaN(), x.data(), count), 0);
  for (double e : x) EXPECT_TRUE(std::isnan(e));
}

// Every element multiplied once by the same rounded product, at every alignment and count
// (five at 8 modulo 16: the first alone, then aligned pairs).
TEST_P(MultiplyConstF64Levels, EqualsElementByElementMultiplication) {
  VEXA_REQUIRE_LEVEL(GetParam());
  const ScaleFn scale = ScaleOfLevel(GetParam());
  const double f = -0.3721;
  for (int count : {1, 4, 5, 6, 9, 131, 0x20000 + 7})
    for (size_t off : {0, 4, 8}) {
      const auto v = fft64test::Signal(count, count + off);
      std::vector<uint8_t> raw(count * 8 + 64);
      auto* base = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw.data()) + 15) &
                                              ~uintptr_t(15));
      double* x = reinterpret_cast<double*>(base + off);
      std::memcpy(x, v.data(), count * 8);
      ASSERT_EQ(scale(f, x, count), 0);
      for (int i = 0; i < count; ++i) {
        double got;
        std::memcpy(&got, x + i, 8);
        ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(v[i] * f))
            << "count " << count << " offset " << off << " element " << i;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MultiplyConstF64Levels, ::testing::Values(1, 2, 4));

// ---- recombinations -----------------------------------------------------------------------------

using CreateFn = int (*)(RealFFTSpecF64**, int, int, int);
using FreeFn = int (*)(RealFFTSpecF64*);

struct Record {
  Record(CreateFn create, FreeFn release, int order) : release_(release) {
    EXPECT_EQ(create(&spec, order, kScaleNone, 0), 0);
  }
  ~Record() { release_(spec); }
  RealFFTSpecF64* spec = nullptr;
  FreeFn release_;
};

struct LevelRecord {
  int level;
  CreateFn create;
  FreeFn release;
};
const LevelRecord kRecords[5] = {
    {0, RealFFTCreateF64, RealFFTFreeF64},       {1, RealFFTCreateF64_L1, RealFFTFreeF64_L1},
    {2, RealFFTCreateF64_L2, RealFFTFreeF64_L2}, {3, RealFFTCreateF64_L3, RealFFTFreeF64_L3},
    {4, RealFFTCreateF64_L4, RealFFTFreeF64_L4},
};

struct LevelOrder {
  int level;
  int order;
};

std::string LevelOrderName(const ::testing::TestParamInfo<LevelOrder>& info) {
  return "L" + std::to_string(info.param.level) + "_order" + std::to_string(info.param.order);
}

// The level's record of the order, a signal x of N doubles, the half-length complex DFT Z of x
// read as pairs and its r2c spectrum X.
class RecombineF64Levels : public ::testing::TestWithParam<LevelOrder> {
 protected:
  void SetUp() override {
    VEXA_REQUIRE_LEVEL(level);
    rec = std::make_unique<Record>(kRecords[level].create, kRecords[level].release, order);
    std::vector<LComplex> z(n);
    for (int j = 0; j < n; ++j) z[j] = {x[2 * j], x[2 * j + 1]};
    Z = fft64test::OracleComplex(z, -1);
    X = fft64test::OracleRealForward(x);
  }
  const int level = GetParam().level, order = GetParam().order;
  const int N = 1 << order, n = N / 2;
  const std::vector<double> x = fft64test::Signal(N, 70 + order);
  std::unique_ptr<Record> rec;
  std::vector<LComplex> Z, X;
};

using ForwardRecombineF64Levels = RecombineF64Levels;

// Fed the complex DFT of the packed input, the recombination gives the r2c spectrum; the middle
// bin is its input conjugated; elements 0 and 1 stay as the entry wrote them.
TEST_P(ForwardRecombineF64Levels, GiveTheRealSpectrum) {
  OffsetDoubles data(N, 8);
  for (int k = 0; k < n; ++k) {
    data[2 * k] = double(Z[k].real());
    data[2 * k + 1] = double(Z[k].imag());
  }
  const double mre = data[n], mim = data[n + 1];
  data[0] = 11.0;
  data[1] = -13.0;
  if (level == 1)
    RealFFTForwardRecombineF64_L1(data.data(), n, rec->spec->recombineForward);
  else if (level == 2)
    RealFFTRecombineFwdF64_L2(data.data(), n, 1, rec->spec->recombineForward);
  else
    RealFFTRecombineFwdF64_L4(data.data(), n, 1, rec->spec->recombineForward);
  std::vector<long double> want(N);
  want[0] = 11.0;
  want[1] = -13.0;
  for (int k = 1; k < n; ++k) {
    want[2 * k] = X[k].real();
    want[2 * k + 1] = X[k].imag();
  }
  const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
  EXPECT_TRUE(fft64test::WithinTolerance(Contents(data), want, norm, order));
  EXPECT_EQ(data[0], 11.0);
  EXPECT_EQ(data[1], -13.0);
  EXPECT_TRUE(data.GuardsIntact());
  const int32_t twoLevel = level == 1   ? kTwoLevelRecombineHalfF64_L1
                           : level == 2 ? kTwoLevelRecombineHalfF64_L2
                                        : kTwoLevelRecombineHalfF64_L4;
  if (n < twoLevel) {
    EXPECT_EQ(data[n], mre) << "middle bin: real part kept";
    EXPECT_EQ(data[n + 1], -mim) << "middle bin: imaginary part negated";
  }
}

INSTANTIATE_TEST_SUITE_P(BothTableForms, ForwardRecombineF64Levels,
                         ::testing::Values(LevelOrder{1, 6}, LevelOrder{1, 7}, LevelOrder{1, 12},
                                           LevelOrder{1, 17}, LevelOrder{1, 18}, LevelOrder{1, 19},
                                           LevelOrder{2, 6}, LevelOrder{2, 11}, LevelOrder{2, 16},
                                           LevelOrder{2, 17}, LevelOrder{2, 18},
                                           // Level 4 folds up to real order 18.
                                           LevelOrder{4, 6}, LevelOrder{4, 17}, LevelOrder{4, 18},
                                           LevelOrder{4, 19}),
                         LevelOrderName);

using InverseFn = void (*)(const double*, double*, int32_t, int32_t, const double*);
const InverseFn kInverse[5] = {RealFFTInverseRecombineF64, RealFFTInverseRecombineF64_L1,
                               RealFFTInverseRecombineF64_L2, RealFFTInverseRecombineF64_L3,
                               RealFFTInverseRecombineF64_L4};

class InverseRecombineF64Levels : public RecombineF64Levels {};

// From the r2c spectrum (elements 0 and 1 NaN: never read) the recombination writes twice the
// half-length complex spectrum of x read as pairs; in place gives the same bits; elements 0 and
// 1 of the destination are not written.
TEST_P(InverseRecombineF64Levels, GiveTwiceTheHalfLengthSpectrum) {
  const int h = n;
  OffsetDoubles src(N, 8), dst(N, 0);
  src[0] = src[1] = std::numeric_limits<double>::quiet_NaN();
  for (int k = 1; k < h; ++k) {
    src[2 * k] = double(X[k].real());
    src[2 * k + 1] = double(X[k].imag());
  }
  dst[0] = 5.0;
  dst[1] = 7.0;
  const double* table = rec->spec->recombineInverse;
  kInverse[level](src.data(), dst.data(), h, -1, table);
  std::vector<long double> want(N);
  want[0] = 5.0;
  want[1] = 7.0;
  for (int k = 1; k < h; ++k) {
    want[2 * k] = 2 * Z[k].real();
    want[2 * k + 1] = 2 * Z[k].imag();
  }
  const long double norm = fftest::SpectrumNorm2(X, N);
  EXPECT_TRUE(fft64test::WithinTolerance(Contents(dst), want, norm, order));
  EXPECT_EQ(dst[0], 5.0);
  EXPECT_EQ(dst[1], 7.0);
  EXPECT_TRUE(dst.GuardsIntact());

  OffsetDoubles io(N, 0);
  std::memcpy(io.data(), src.data(), N * sizeof(double));
  io[0] = 5.0;
  io[1] = 7.0;
  kInverse[level](io.data(), io.data(), h, -1, table);
  EXPECT_TRUE(fft64test::BitwiseEqual(io.data(), dst.data(), N)) << "in place";

  if (level == 3) {
    // Level 3 is level 0's computation on level 0's table layout.
    OffsetDoubles zero(N, 0);
    zero[0] = 5.0;
    zero[1] = 7.0;
    RealFFTInverseRecombineF64(src.data(), zero.data(), h, -1, table);
    EXPECT_TRUE(fft64test::BitwiseEqual(zero.data(), dst.data(), N)) << "level 0";
  }
}

// A spectrum whose only bin is X[N/4] = a + bi gives Z[N/4] = (2a, -2b) and zeros elsewhere.
TEST(InverseRecombineF64, MiddleBinAlone) {
  for (int level = 1; level <= 4; ++level) {
    if (!fftest::LevelAvailable(level)) GTEST_SKIP() << "processor lacks level " << level;
    const int order = 6, N = 64, h = 32;
    const Record rec(kRecords[level].create, kRecords[level].release, order);
    std::vector<double> spec(N, 0.0), out(N, 1.0);
    spec[h] = 0.75;
    spec[h + 1] = -1.25;
    kInverse[level](spec.data(), out.data(), h, -1, rec.spec->recombineInverse);
    for (int i = 2; i < N; ++i) {
      const double want = i == h ? 1.5 : i == h + 1 ? 2.5 : 0.0;
      EXPECT_EQ(out[i], want) << "level " << level << " element " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothTableForms, InverseRecombineF64Levels,
                         ::testing::Values(LevelOrder{1, 6}, LevelOrder{1, 10}, LevelOrder{1, 17},
                                           LevelOrder{1, 18}, LevelOrder{2, 6}, LevelOrder{2, 16},
                                           LevelOrder{2, 17}, LevelOrder{2, 18}, LevelOrder{3, 6},
                                           LevelOrder{3, 17}, LevelOrder{3, 18}, LevelOrder{4, 6},
                                           LevelOrder{4, 18}, LevelOrder{4, 19}),
                         LevelOrderName);

}  // namespace
}  // namespace vexaperf
