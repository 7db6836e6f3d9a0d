// Forward and inverse codelets of the 256-bit levels (5 and 6) against FFTW in long double, and
// the bit-for-bit rules between their members, layouts and levels.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "FFTOracleF64.h"
#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {

using fft64test::BitwiseEqual;
using fft64test::LComplex;
using fft64test::OffsetDoubles;
using fft64test::WithinTolerance;

constexpr double kFactor = 0.3700000000000001;
constexpr double kRootHalf = 0.7071067811865476;

const CodeletSlotF64* WideTable(int level, bool inverse = false) {
  if (inverse) return level == 5 ? InverseCodeletTableF64_L5 : InverseCodeletTableF64_L6;
  return level == 5 ? ForwardCodeletTableF64_L5 : ForwardCodeletTableF64_L6;
}

// Slots of both directions: real 1..32 points in 0-5 (scaled 6-11), complex 1..64 points in
// 12-18 (scaled 19-25).
bool IsReal(int slot) { return slot < 12; }
bool IsScaled(int slot) { return IsReal(slot) ? slot >= 6 : slot >= 19; }
int PlainTwin(int slot) { return IsReal(slot) ? slot - 6 : slot - 7; }
int Log2Of(int slot) { return IsReal(slot) ? slot % 6 : (slot - 12) % 7; }
int DoublesOf(int slot) { return IsReal(slot) ? 1 << Log2Of(slot) : 2 << Log2Of(slot); }

void RunSlot(const CodeletSlotF64& s, int slot, const double* src, double* dst, double f) {
  if (IsScaled(slot))
    s.scaled(src, dst, f);
  else
    s.plain(src, dst);
}

std::vector<double> RunCopy(int level, int slot, const std::vector<double>& in, double f,
                            bool inverse = false) {
  std::vector<double> out(in.size());
  RunSlot(WideTable(level, inverse)[slot], slot, in.data(), out.data(), f);
  return out;
}

// FFTW's c2r in long double of the spectrum [R0, R(N/2), R1, I1, ...] of N >= 2 reals.
std::vector<long double> OracleInverseReal(const std::vector<double>& in) {
  const int N = int(in.size());
  std::vector<fftwl_complex> X(size_t(N / 2 + 1));
  X[0][0] = in[0];
  X[0][1] = 0;
  X[N / 2][0] = in[1];
  X[N / 2][1] = 0;
  for (int k = 1; k < N / 2; ++k) {
    X[k][0] = in[2 * k];
    X[k][1] = in[2 * k + 1];
  }
  std::vector<long double> y(static_cast<size_t>(N));
  fftwl_plan plan = fftwl_plan_dft_c2r_1d(N, X.data(), y.data(), FFTW_ESTIMATE);
  fftwl_execute(plan);
  fftwl_destroy_plan(plan);
  return y;
}

// Long-double reference. Forward: real slots in [R0, R(N/2), R1, I1, ...], complex slots in
// natural order; inverse: FFTW's c2r of that real layout, its backward DFT of complex slots.
std::vector<long double> Reference(int slot, const std::vector<double>& in, double f,
                                   bool inverse = false) {
  const int count = DoublesOf(slot);
  const long double scale = IsScaled(slot) ? f : 1.0L;
  std::vector<long double> out(count);
  if (inverse && IsReal(slot) && count >= 2) {
    out = OracleInverseReal(in);
    for (long double& v : out) v *= scale;
  } else if (!IsReal(slot)) {
    std::vector<LComplex> z(count / 2);
    for (int i = 0; i < count / 2; ++i) z[i] = {in[2 * i], in[2 * i + 1]};
    const auto Z = fft64test::OracleComplex(z, inverse ? +1 : -1);
    for (int i = 0; i < count / 2; ++i) {
      out[2 * i] = Z[i].real() * scale;
      out[2 * i + 1] = Z[i].imag() * scale;
    }
  } else if (count == 1) {
    out[0] = in[0] * scale;
  } else {
    const auto X = fft64test::OracleRealForward(in);
    out[0] = X[0].real() * scale;
    out[1] = X[count / 2].real() * scale;
    for (int k = 1; k < count / 2; ++k) {
      out[2 * k] = X[k].real() * scale;
      out[2 * k + 1] = X[k].imag() * scale;
    }
  }
  return out;
}

struct WideSlot {
  int level;
  int slot;
  bool inverse;
};

class WideCodeletSlots : public ::testing::TestWithParam<WideSlot> {};

TEST_P(WideCodeletSlots, MatchOracleAndGiveOneResultForEveryLayout) {
  const auto [level, slot, inverse] = GetParam();
  VEXA_REQUIRE_LEVEL(level);
  const CodeletSlotF64& s = WideTable(level, inverse)[slot];
  ASSERT_NE(s.plain, nullptr);
  const int count = DoublesOf(slot);
  const auto in = fft64test::Signal(count, 300 + slot);

  // Separate 32-byte-aligned arrays give the reference bits.
  OffsetDoubles src(count, 0), dst(count, 0);
  std::copy(in.begin(), in.end(), src.data());
  RunSlot(s, slot, src.data(), dst.data(), kFactor);
  EXPECT_TRUE(dst.GuardsIntact()) << "wrote outside its output";
  EXPECT_TRUE(BitwiseEqual(src.data(), in.data(), count)) << "changed its input";
  // An inverse real member reads half a spectrum: its norm understates the whole one by up to √2.
  const long double norm = fft64test::Norm2(std::vector<long double>(in.begin(), in.end())) *
                           (inverse && IsReal(slot) ? std::sqrt(2.0L) : 1.0L);
  EXPECT_TRUE(WithinTolerance(std::vector<double>(dst.data(), dst.data() + count),
                              Reference(slot, in, kFactor, inverse),
                              norm * (IsScaled(slot) ? kFactor : 1.0), std::max(Log2Of(slot), 1)));

  // Arrays 8 or 16 bytes off a 32-byte boundary, one aligned array with one that is not, and
  // the same array in and out: the same bits.
  for (const auto& [srcOffset, dstOffset] :
       std::initializer_list<std::pair<int, int>>{{8, 8}, {16, 16}, {0, 8}, {16, 0}, {24, 8}}) {
    OffsetDoubles a(count, srcOffset), b(count, dstOffset);
    std::copy(in.begin(), in.end(), a.data());
    RunSlot(s, slot, a.data(), b.data(), kFactor);
    EXPECT_TRUE(BitwiseEqual(b.data(), dst.data(), count)) << srcOffset << " " << dstOffset;
    EXPECT_TRUE(b.GuardsIntact());
  }
  for (const int offset : {0, 8, 16}) {
    OffsetDoubles a(count, offset);
    std::copy(in.begin(), in.end(), a.data());
    RunSlot(s, slot, a.data(), a.data(), kFactor);
    EXPECT_TRUE(BitwiseEqual(a.data(), dst.data(), count)) << "in place at " << offset;
  }

  // A scaled member with factor 1.0 is its plain twin.
  if (IsScaled(slot)) {
    std::vector<double> plain(count), scaled(count);
    s.scaled(in.data(), scaled.data(), 1.0);
    WideTable(level, inverse)[PlainTwin(slot)].plain(in.data(), plain.data());
    EXPECT_TRUE(BitwiseEqual(scaled.data(), plain.data(), count));
  }
}

std::vector<WideSlot> AllWideSlots() {
  std::vector<WideSlot> cases;
  for (bool inverse : {false, true})
    for (int level : {5, 6})
      for (int slot = 0; slot < 26; ++slot) cases.push_back({level, slot, inverse});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, WideCodeletSlots, ::testing::ValuesIn(AllWideSlots()),
                         [](const auto& info) {
                           return std::string(info.param.inverse ? "Inverse" : "") + "L" +
                                  std::to_string(info.param.level) + "Slot" +
                                  std::to_string(info.param.slot);
                         });

TEST(WideCodeletTables, SlotsAndTheMembersLevelSixShares) {
  const std::vector<int> shared = {0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 19, 20, 21};
  for (int slot = 0; slot < kWideCodeletSlotsF64; ++slot) {
    SCOPED_TRACE(slot);
    if (slot >= 26) {
      EXPECT_EQ(ForwardCodeletTableF64_L5[slot].plain, nullptr);
      EXPECT_EQ(ForwardCodeletTableF64_L6[slot].plain, nullptr);
      continue;
    }
    const bool same = std::find(shared.begin(), shared.end(), slot) != shared.end();
    EXPECT_EQ(ForwardCodeletTableF64_L6[slot].plain == ForwardCodeletTableF64_L5[slot].plain, same);
  }
}

// Inputs whose sums and differences cancel exactly, so that the signs of zero show, and a random
// one.
std::vector<std::vector<double>> ProbeSignals(int count, uint32_t seed) {
  std::vector<double> steps(count), pairs(count), random = fft64test::Signal(count, seed);
  for (int i = 0; i < count; ++i) {
    steps[i] = (i % 4 == 1) ? 2.0 : 1.0;
    pairs[i] = (i / 2 % 2) ? -0.5 : 0.5;
  }
  return {steps, pairs, random};
}

TEST(WideCodeletLevels, LevelFiveRealMembersRepeatLevelZero) {
  VEXA_REQUIRE_LEVEL(5);
  for (int slot = 0; slot < 12; ++slot)
    for (const auto& in : ProbeSignals(DoublesOf(slot), 40 + slot)) {
      std::vector<double> zero(in.size());
      RunSlot(ForwardCodeletTableF64[slot], slot, in.data(), zero.data(), kFactor);
      const auto five = RunCopy(5, slot, in, kFactor);
      EXPECT_TRUE(BitwiseEqual(five.data(), zero.data(), in.size())) << "slot " << slot;
    }
}

// Level 5 scales the complex inputs as it loads them: scaled with f is plain on f·z, bit for bit.
TEST(WideCodeletLevels, LevelFiveScaledComplexIsPlainOnScaledInput) {
  VEXA_REQUIRE_LEVEL(5);
  for (int slot = 15; slot <= 18; ++slot)
    for (const double f : {kFactor, -3.0e-5, 1.0 / 64}) {
      const auto in = fft64test::Signal(DoublesOf(slot), 60 + slot);
      std::vector<double> scaledIn(in.size());
      for (size_t i = 0; i < in.size(); ++i) scaledIn[i] = in[i] * f;
      const auto a = RunCopy(5, slot + 7, in, f), b = RunCopy(5, slot, scaledIn, 1.0);
      EXPECT_TRUE(BitwiseEqual(a.data(), b.data(), a.size())) << "slot " << slot << " f " << f;
    }
}

// The level-6 members of their own fuse: on some of a few inputs they leave level 5's bits.
TEST(WideCodeletLevels, LevelSixMembersOfItsOwnFuse) {
  VEXA_REQUIRE_LEVEL(6);
  for (int slot : {4, 5, 10, 11, 15, 16, 17, 18, 22, 23, 24, 25}) {
    bool differs = false;
    for (uint32_t seed = 0; seed < 16 && !differs; ++seed) {
      const auto in = fft64test::Signal(DoublesOf(slot), 500 + seed);
      const auto a = RunCopy(5, slot, in, kFactor), b = RunCopy(6, slot, in, kFactor);
      differs = std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) != 0;
    }
    EXPECT_TRUE(differs) << "slot " << slot;
  }
}

TEST(WideCodeletExactCases, RealImpulsesTellTheForwardSign) {
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    const CodeletSlotF64* t = WideTable(level);
    const double r = kRootHalf;
    double x8[8] = {0, 1, 0, 0, 0, 0, 0, 0}, X8[8];
    t[3].plain(x8, X8);
    const double want8[8] = {1, -1, r, -r, 0, -1, -r, -r};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(X8[i], want8[i]) << level << " at " << i;
    double x4[4] = {0, 1, 0, 0}, X4[4];
    t[2].plain(x4, X4);
    const double want4[4] = {1, -1, 0, -1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(X4[i], want4[i]) << level << " at " << i;
    // A constant gives N·c and exact zeros, every real size.
    for (int slot = 1; slot <= 5; ++slot) {
      std::vector<double> c(DoublesOf(slot), -0.625);
      const auto X = RunCopy(level, slot, c, 1.0);
      EXPECT_EQ(X[0], -0.625 * DoublesOf(slot));
      for (size_t i = 1; i < X.size(); ++i) EXPECT_EQ(X[i], 0.0) << slot << " at " << i;
    }
  }
}

TEST(WideCodeletExactCases, OnePointCopiesEveryBit) {
  VEXA_REQUIRE_LEVEL(5);
  const double nan = std::bit_cast<double>(uint64_t{0x7ff4000000000abcULL});
  double in[2] = {-0.0, nan}, out[2] = {1, 1};
  ForwardCodeletTableF64_L5[12].plain(in, out);
  EXPECT_TRUE(BitwiseEqual(out, in, 2));
  ForwardCodeletTableF64_L5[0].plain(in + 1, out);
  EXPECT_TRUE(BitwiseEqual(out, in + 1, 1));
}

TEST(WideCodeletExactCases, EightPointsOfAUnitImpulse) {
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    double z[16] = {0, 0, 1, 0}, Z[16];
    WideTable(level)[15].plain(z, Z);
    const double r = kRootHalf;
    const double want[16] = {1, 0, r, -r, 0, -1, -r, -r, -1, 0, -r, r, 0, 1, r, r};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Z[i], want[i]) << level << " at " << i;
  }
}

// z[1] = 1: the first outputs are the stored twiddles themselves, sin π/16 and sin 3π/32 one unit
// in the last place below the nearest double.
TEST(WideCodeletExactCases, StoredTwiddlesReachTheOutputs) {
  struct Case {
    int slot, k;
    double re, im;
  };
  const Case cases[] = {
      {17, 1, 0.9807852804032304, -0.19509032201612825},
      {17, 3, 0.8314696123025452, -0.5555702330196022},
      {18, 2, 0.9807852804032304, -0.19509032201612825},
      {18, 3, 0.9569403357322088, -0.29028467725446233},
      {18, 7, 0.773010453362737, -0.6343932841636455},
  };
  EXPECT_EQ(std::bit_cast<uint64_t>(0.19509032201612825), 0x3FC8F8B83C69A60AULL);
  EXPECT_EQ(std::bit_cast<uint64_t>(0.29028467725446233), 0x3FD294062ED59F05ULL);
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    for (const Case& c : cases) {
      std::vector<double> z(size_t(DoublesOf(c.slot)), 0.0);
      z[2] = 1.0;
      const auto Z = RunCopy(level, c.slot, z, 1.0);
      EXPECT_EQ(Z[2 * c.k], c.re) << level << " slot " << c.slot << " k " << c.k;
      EXPECT_EQ(Z[2 * c.k + 1], c.im) << level << " slot " << c.slot << " k " << c.k;
    }
  }
}

TEST(WideCodeletExactCases, SixtyFourPoints) {
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    const CodeletSlotF64* t = WideTable(level);
    // Impulse at 0: 1 + 0i everywhere (f + 0i scaled).
    std::vector<double> z(128, 0.0), Z(128);
    z[0] = 1.0;
    t[18].plain(z.data(), Z.data());
    for (int k = 0; k < 64; ++k) ASSERT_TRUE(Z[2 * k] == 1.0 && Z[2 * k + 1] == 0.0) << k;
    t[25].scaled(z.data(), Z.data(), kFactor);
    for (int k = 0; k < 64; ++k) ASSERT_TRUE(Z[2 * k] == kFactor && Z[2 * k + 1] == 0.0) << k;
    // A constant: 64·c at 0 and exact zeros elsewhere.
    for (int n = 0; n < 64; ++n) {
      z[2 * n] = 0.75;
      z[2 * n + 1] = -1.25;
    }
    t[18].plain(z.data(), Z.data());
    EXPECT_EQ(Z[0], 48.0);
    EXPECT_EQ(Z[1], -80.0);
    for (int i = 2; i < 128; ++i) ASSERT_EQ(Z[i], 0.0) << i;
    // One tone e^(+2πin/64): 64 at bin 1, nothing elsewhere, within the element bound.
    const long double pi = std::acos(-1.0L);
    for (int n = 0; n < 64; ++n) {
      z[2 * n] = double(std::cos(2 * pi * n / 64));
      z[2 * n + 1] = double(std::sin(2 * pi * n / 64));
    }
    t[18].plain(z.data(), Z.data());
    const double bound = 8 * 0x1p-53 * 6 * 8.0;  // 8·u·log2 N·‖z‖
    for (int k = 0; k < 64; ++k) {
      EXPECT_NEAR(Z[2 * k], k == 1 ? 64.0 : 0.0, bound) << k;
      EXPECT_NEAR(Z[2 * k + 1], 0.0, bound) << k;
    }
  }
}

// ---- Inverse members ---------------------------------------------------------------------

TEST(WideInverseTables, NamedMembersOnTheForwardSlotRule) {
  struct Level {
    const CodeletSlotF64* table;
    std::vector<CodeletF64> plain;         // slots 2-5 then 14-18
    std::vector<ScaledCodeletF64> scaled;  // slots 8-11 then 21-25
  };
  const Level levels[2] = {
      {InverseCodeletTableF64_L5,
       {InverseRealF64_4_L5, InverseRealF64_8_L5, InverseRealF64_16_L5, InverseRealF64_32_L5,
        InverseComplexF64_4_L5, InverseComplexF64_8_L5, InverseComplexF64_16_L5,
        InverseComplexF64_32_L5, InverseComplexF64_64_L5},
       {InverseRealScaledF64_4_L5, InverseRealScaledF64_8_L5, InverseRealScaledF64_16_L5,
        InverseRealScaledF64_32_L5, InverseComplexScaledF64_4_L5, InverseComplexScaledF64_8_L5,
        InverseComplexScaledF64_16_L5, InverseComplexScaledF64_32_L5,
        InverseComplexScaledF64_64_L5}},
      {InverseCodeletTableF64_L6,
       {InverseRealF64_4_L6, InverseRealF64_8_L6, InverseRealF64_16_L6, InverseRealF64_32_L6,
        InverseComplexF64_4_L6, InverseComplexF64_8_L6, InverseComplexF64_16_L6,
        InverseComplexF64_32_L6, InverseComplexF64_64_L6},
       {InverseRealScaledF64_4_L6, InverseRealScaledF64_8_L6, InverseRealScaledF64_16_L6,
        InverseRealScaledF64_32_L6, InverseComplexScaledF64_4_L6, InverseComplexScaledF64_8_L6,
        InverseComplexScaledF64_16_L6, InverseComplexScaledF64_32_L6,
        InverseComplexScaledF64_64_L6}},
  };
  const int plainSlots[9] = {2, 3, 4, 5, 14, 15, 16, 17, 18};
  const int scaledSlots[9] = {8, 9, 10, 11, 21, 22, 23, 24, 25};
  for (const Level& L : levels) {
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(L.table[plainSlots[i]].plain, L.plain[i]) << "slot " << plainSlots[i];
      EXPECT_EQ(L.table[scaledSlots[i]].scaled, L.scaled[i]) << "slot " << scaledSlots[i];
    }
    // One and two points are the same in both directions: the level's forward members.
    for (int slot : {0, 1, 6, 7, 12, 13, 19, 20})
      EXPECT_EQ(L.table[slot].plain, ForwardCodeletTableF64_L6[slot].plain) << "slot " << slot;
    for (int slot = 26; slot < kWideCodeletSlotsF64; ++slot)
      EXPECT_EQ(L.table[slot].plain, nullptr) << "slot " << slot;
  }
}

// Real 4 and 8 points and complex 4 points fuse nothing that rounds at level 6: level 5's bits.
// Every other level-6 member leaves level 5's bits on some input.
TEST(WideInverseLevels, LevelSixEqualsLevelFiveOnlyWhereNothingFuses) {
  VEXA_REQUIRE_LEVEL(6);
  for (int slot : {2, 3, 8, 9, 14, 21})
    for (const auto& in : ProbeSignals(DoublesOf(slot), 70 + slot)) {
      const auto a = RunCopy(5, slot, in, kFactor, true), b = RunCopy(6, slot, in, kFactor, true);
      EXPECT_TRUE(BitwiseEqual(a.data(), b.data(), a.size())) << "slot " << slot;
    }
  for (int slot : {4, 5, 10, 11, 15, 16, 17, 18, 22, 23, 24, 25}) {
    bool differs = false;
    for (uint32_t seed = 0; seed < 16 && !differs; ++seed) {
      const auto in = fft64test::Signal(DoublesOf(slot), 800 + seed);
      const auto a = RunCopy(5, slot, in, kFactor, true), b = RunCopy(6, slot, in, kFactor, true);
      differs = std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) != 0;
    }
    EXPECT_TRUE(differs) << "slot " << slot;
  }
}

// Where the factor goes: level 5 on the complex inputs as loaded (plain on f·z, bit for bit), the
// 4-point members on the outputs (f times plain for any f), and a power of two, 1/N, leaves every
// scaled member at exactly f times its plain twin.
TEST(WideInverseLevels, ScaledMembersPlaceTheirFactor) {
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    for (int slot : {8, 9, 10, 11, 21, 22, 23, 24, 25}) {
      const int count = DoublesOf(slot);
      const auto in = fft64test::Signal(count, 90 + slot);
      const double f = 1.0 / count;  // 1/N: N reals, or N/2 complex points
      const auto plain = RunCopy(level, PlainTwin(slot), in, 1.0, true);
      const auto scaled = RunCopy(level, slot, in, f, true);
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(scaled[i], plain[i] * f) << "level " << level << " slot " << slot << " at " << i;
      if (slot == 21) {
        const auto odd = RunCopy(level, slot, in, kFactor, true);
        for (int i = 0; i < count; ++i) ASSERT_EQ(odd[i], plain[i] * kFactor) << "at " << i;
      }
      if (level == 5 && slot >= 22) {
        std::vector<double> scaledIn(in.size());
        for (size_t i = 0; i < in.size(); ++i) scaledIn[i] = in[i] * kFactor;
        const auto a = RunCopy(5, slot, in, kFactor, true);
        const auto b = RunCopy(5, PlainTwin(slot), scaledIn, 1.0, true);
        EXPECT_TRUE(BitwiseEqual(a.data(), b.data(), a.size())) << "slot " << slot;
      }
    }
  }
}

TEST(WideInverseExactCases, RealSpectraWithOneTerm) {
  const double r2 = 1.4142135623730951;
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    for (int slot = 2; slot <= 5; ++slot) {
      const int N = DoublesOf(slot);
      for (int term : {0, 1}) {  // R0 = 1: all ones; R(N/2) = 1: (-1)^n
        std::vector<double> X(size_t(N), 0.0);
        X[size_t(term)] = 1.0;
        const auto y = RunCopy(level, slot, X, 1.0, true);
        for (int n = 0; n < N; ++n)
          ASSERT_EQ(y[n], term == 1 && n % 2 ? -1.0 : 1.0) << level << " N " << N << " n " << n;
      }
    }
    // N = 8: R1 = 1 gives 2·cos(2πn/8), I1 = 1 gives -2·sin(2πn/8).
    const double cosine[8] = {2, r2, 0, -r2, -2, -r2, 0, r2};
    const double sine[8] = {0, -r2, -2, -r2, 0, r2, 2, r2};
    for (int part : {2, 3}) {
      std::vector<double> X(8, 0.0);
      X[size_t(part)] = 1.0;
      const auto y = RunCopy(level, 3, X, 1.0, true);
      for (int n = 0; n < 8; ++n)
        EXPECT_EQ(y[n], part == 2 ? cosine[n] : sine[n]) << level << " part " << part << " " << n;
    }
  }
}

TEST(WideInverseExactCases, ComplexImpulsesAndConstants) {
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    for (int slot = 14; slot <= 18; ++slot) {
      const int M = DoublesOf(slot) / 2;
      std::vector<double> z(size_t(2 * M), 0.0);
      z[0] = 1.0;  // impulse at 0: (1, 0) everywhere
      auto y = RunCopy(level, slot, z, 1.0, true);
      for (int k = 0; k < M; ++k)
        ASSERT_TRUE(y[2 * k] == 1.0 && y[2 * k + 1] == 0.0) << M << " " << k;
      for (int n = 0; n < M; ++n) z[2 * n] = 1.0;  // all (1, 0): (M, 0) then exact zeros
      y = RunCopy(level, slot, z, 1.0, true);
      EXPECT_EQ(y[0], double(M));
      for (int i = 1; i < 2 * M; ++i) ASSERT_EQ(y[i], 0.0) << M << " at " << i;
      std::fill(z.begin(), z.end(), 0.0);
      z[2] = 1.0;  // impulse at 1: e^(+2πik/M), positive imaginary part at k = 1
      y = RunCopy(level, slot, z, 1.0, true);
      EXPECT_GT(y[3], 0.0) << M;
      const long double pi = std::acos(-1.0L);
      for (int k = 0; k < M; ++k) {
        EXPECT_NEAR(y[2 * k], double(std::cos(2 * pi * k / M)), 1e-15) << M << " " << k;
        EXPECT_NEAR(y[2 * k + 1], double(std::sin(2 * pi * k / M)), 1e-15) << M << " " << k;
      }
      if (M == 32) {
        EXPECT_EQ(y[2], 0.9807852804032304);
        EXPECT_EQ(y[3], 0.19509032201612825);
      }
      if (M == 64) {
        EXPECT_EQ(y[4], 0.9807852804032304);
        EXPECT_EQ(y[5], 0.19509032201612825);
        EXPECT_EQ(y[6], 0.9569403357322088);
        EXPECT_EQ(y[7], 0.29028467725446233);
      }
    }
  }
}

// A point-by-point model of the complex inverse members in doubles, written from the operations
// they promise: R4 and E8 butterflies, twiddle products (level 6: one product rounded, the other
// fused), the factor on the inputs (level 5), in the fused first stage (level 6) or on the outputs
// (4 points). Every output bit must agree.
struct Pt {
  double re, im;
};
Pt operator+(Pt a, Pt b) { return {a.re + b.re, a.im + b.im}; }
Pt operator-(Pt a, Pt b) { return {a.re - b.re, a.im - b.im}; }
Pt AddI(Pt v, Pt u) { return {v.re - u.im, v.im + u.re}; }
Pt SubI(Pt v, Pt u) { return {v.re + u.im, v.im - u.re}; }

// e^(2πit/64) from the magnitudes cos(2πr/64), sin π/16 and sin 3π/32 one unit low.
Pt Unit64Model(int t) {
  auto mag = [](int r) {
    if (r == 14) return 0.19509032201612825;
    if (r == 13) return 0.29028467725446233;
    return double(std::cos(2 * std::acos(-1.0L) * r / 64));
  };
  t &= 63;
  const double a = mag(t % 16), b = t % 16 == 0 ? 0.0 : mag(16 - t % 16);
  switch (t / 16) {
    case 0: return {a, b};
    case 1: return {-b, a};
    case 2: return {-a, -b};
    default: return {b, -a};
  }
}

struct ComplexModel {
  bool fused, scaled;
  double s;
  Pt Rotate(Pt v, Pt w) const {
    if (fused) return {std::fma(v.re, w.re, -(v.im * w.im)), std::fma(v.im, w.re, v.re * w.im)};
    return {v.re * w.re - v.im * w.im, v.im * w.re + v.re * w.im};
  }
  // First-stage sum and difference; `first` marks the butterflies that read the inputs.
  void Pair(Pt p, Pt q, Pt& sum, Pt& diff, bool first) const {
    if (first && fused && scaled) {
      const Pt sq = {s * q.re, s * q.im};
      sum = {std::fma(s, p.re, sq.re), std::fma(s, p.im, sq.im)};
      diff = {std::fma(s, p.re, -sq.re), std::fma(s, p.im, -sq.im)};
    } else {
      sum = p + q;
      diff = p - q;
    }
  }
  void R4(const Pt* x, int in, Pt* y, int out, bool first) const {
    Pt a, b, e, d;
    Pair(x[0], x[2 * in], a, b, first);
    Pair(x[in], x[3 * in], e, d, first);
    y[0] = a + e;
    y[out] = AddI(b, d);
    y[2 * out] = a - e;
    y[3 * out] = SubI(b, d);
  }
  void E8(const Pt* t, int in, Pt* y, int out, bool first) const {
    Pt s04, d04, s15, d15, s26, d62, s37, d73;
    Pair(t[0], t[4 * in], s04, d04, first);
    Pair(t[in], t[5 * in], s15, d15, first);
    Pair(t[6 * in], t[2 * in], s26, d62, first);
    Pair(t[7 * in], t[3 * in], s37, d73, first);
    const double c = kRootHalf;
    const Pt p = {c * d15.re, c * d15.im};
    Pt g, h;
    if (fused) {
      g = {std::fma(c, d73.re, p.re), std::fma(c, d73.im, p.im)};
      h = {std::fma(-c, d73.re, p.re), std::fma(-c, d73.im, p.im)};
    } else {
      const Pt q = {c * d73.re, c * d73.im};
      g = p + q;
      h = p - q;
    }
    const Pt e0 = s04 + s26, e1 = s04 - s26, f0 = s15 + s37, f1 = s15 - s37;
    y[0] = e0 + f0;
    y[4 * out] = e0 - f0;
    y[2 * out] = AddI(e1, f1);
    y[6 * out] = SubI(e1, f1);
    const Pt m0 = d04 + g, m1 = d04 - g, z0 = h - d62, z1 = h + d62;
    y[out] = AddI(m0, z0);
    y[7 * out] = SubI(m0, z0);
    y[3 * out] = AddI(m1, z1);
    y[5 * out] = SubI(m1, z1);
  }
  std::vector<Pt> Run(std::vector<Pt> x) const {
    const int M = int(x.size());
    std::vector<Pt> y(x.size());
    if (M == 4) {
      R4(x.data(), 1, y.data(), 1, false);
      if (scaled)
        for (Pt& v : y) v = {v.re * s, v.im * s};
      return y;
    }
    if (scaled && !fused)
      for (Pt& v : x) v = {v.re * s, v.im * s};
    const int R1 = M == 8 ? 2 : (M == 16 ? 4 : 8), R2 = M / R1;
    std::vector<Pt> A(x.size());  // A[r·R2 + k]
    for (int r = 0; r < R1; ++r) {
      if (R2 == 4)
        R4(x.data() + r, R1, A.data() + r * R2, 1, true);
      else
        E8(x.data() + r, R1, A.data() + r * R2, 1, true);
      for (int k = 1; k < R2; ++k)
        if (r * k != 0) A[r * R2 + k] = Rotate(A[r * R2 + k], Unit64Model(r * k * (64 / M)));
    }
    for (int k = 0; k < R2; ++k) {
      if (R1 == 2) {
        y[k] = A[k] + A[R2 + k];
        y[k + R2] = A[k] - A[R2 + k];
      } else if (R1 == 4) {
        R4(A.data() + k, R2, y.data() + k, R2, false);
      } else {
        E8(A.data() + k, R2, y.data() + k, R2, false);
      }
    }
    return y;
  }
};

TEST(WideInverseLevels, ComplexMembersFollowTheirOperationsBitForBit) {
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    for (int slot : {14, 15, 16, 17, 18, 21, 22, 23, 24, 25})
      for (uint32_t seed = 0; seed < 4; ++seed) {
        const int count = DoublesOf(slot);
        const auto in = fft64test::Signal(count, 900 + seed);
        std::vector<Pt> x(size_t(count / 2));
        for (int n = 0; n < count / 2; ++n)
          x[size_t(n)] = {in[size_t(2 * n)], in[size_t(2 * n + 1)]};
        const ComplexModel model{level == 6, IsScaled(slot), kFactor};
        const auto want = model.Run(x);
        const auto got = RunCopy(level, slot, in, kFactor, true);
        std::vector<double> flat;
        for (const Pt& p : want) flat.insert(flat.end(), {p.re, p.im});
        ASSERT_TRUE(BitwiseEqual(got.data(), flat.data(), size_t(count)))
            << "level " << level << " slot " << slot << " seed " << seed;
      }
  }
}

}  // namespace
}  // namespace vexaperf
