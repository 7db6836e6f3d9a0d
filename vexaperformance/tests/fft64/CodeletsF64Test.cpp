// The level-0 double codelets against FFTW in long double, plus the exact cases their
// constants and bit-for-bit rules make checkable.
#include "fft64/CodeletsF64.h"

#include <bit>
#include <cmath>
#include <limits>

#include "FFTOracleF64.h"

namespace vexaperf {
namespace {

using fft64test::BitwiseEqual;
using fft64test::LComplex;
using fft64test::OffsetDoubles;
using fft64test::WithinTolerance;

constexpr double kFactor = 0.3700000000000001;

struct SlotCase {
  int level;
  int slot;
  bool inverse;
};

// The codelet table of a level and direction; null where this build has none yet.
const CodeletSlotF64* Table(int level, bool inverse) {
  static const CodeletSlotF64* const kInverse[] = {
      InverseCodeletTableF64, InverseCodeletTableF64_L1, InverseCodeletTableF64_L2,
      InverseCodeletTableF64_L3, InverseCodeletTableF64_L4};
  static const CodeletSlotF64* const kForward[] = {
      ForwardCodeletTableF64, ForwardCodeletTableF64_L1, ForwardCodeletTableF64_L2,
      ForwardCodeletTableF64_L3, ForwardCodeletTableF64_L4};
  return inverse ? kInverse[level] : kForward[level];
}

bool SlotIsScaled(int slot) { return (slot >= 6 && slot < 12) || slot >= 18; }
bool SlotIsReal(int slot) { return slot < 12; }
int SlotLog2(int slot) { return SlotIsReal(slot) ? slot % 6 : (slot - 12) % 6; }
// Doubles a slot reads and writes: N for a real codelet, 2M for a complex one.
int SlotDoubles(int slot) { return SlotIsReal(slot) ? 1 << SlotLog2(slot) : 2 << SlotLog2(slot); }

void RunSlot(const CodeletSlotF64& s, int slot, const double* src, double* dst, double f) {
  if (SlotIsScaled(slot))
    s.scaled(src, dst, f);
  else
    s.plain(src, dst);
}

// Reference output of a slot for input `in`, in long double.
std::vector<long double> Reference(int slot, bool inverse, const std::vector<double>& in,
                                   double f) {
  const int count = SlotDoubles(slot);
  std::vector<long double> out(count);
  const long double scale = SlotIsScaled(slot) ? f : 1.0L;
  if (!SlotIsReal(slot)) {
    std::vector<LComplex> z(count / 2);
    for (int i = 0; i < count / 2; ++i) z[i] = {in[2 * i], in[2 * i + 1]};
    const auto Z = fft64test::OracleComplex(z, inverse ? +1 : -1);
    for (int i = 0; i < count / 2; ++i) {
      out[2 * i] = Z[i].real() * scale;
      out[2 * i + 1] = Z[i].imag() * scale;
    }
    return out;
  }
  const int N = count;
  if (!inverse || N <= 2) {
    if (N == 1) return {in[0] * scale};
    if (N == 2)
      return {(static_cast<long double>(in[0]) + in[1]) * scale,
              (static_cast<long double>(in[0]) - in[1]) * scale};
    const auto X = fft64test::OracleRealForward(in);
    out[0] = X[0].real() * scale;
    out[1] = X[N / 2].real() * scale;
    for (int k = 1; k < N / 2; ++k) {
      out[2 * k] = X[k].real() * scale;
      out[2 * k + 1] = X[k].imag() * scale;
    }
    return out;
  }
  // Inverse real transform of a head-packed half spectrum, summed directly.
  const long double pi = std::acos(-1.0L);
  for (int n = 0; n < N; ++n) {
    long double v = in[0] + ((n % 2) ? -1.0L : 1.0L) * in[1];
    for (int k = 1; k < N / 2; ++k) {
      const long double a = 2 * pi * k * n / N;
      v += 2 * (in[2 * k] * std::cos(a) - in[2 * k + 1] * std::sin(a));
    }
    out[n] = v * scale;
  }
  return out;
}

class CodeletSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(CodeletSlots, MatchOracleInAndOutOfPlace) {
  const auto [level, slot, inverse] = GetParam();
  if (!vexaperf::fftest::LevelAvailable(level)) GTEST_SKIP() << "processor lacks level " << level;
  const CodeletSlotF64* table = Table(level, inverse);
  const CodeletSlotF64& s = table[slot];
  ASSERT_NE(s.plain, nullptr);
  const int count = SlotDoubles(slot);
  const auto in = fft64test::Signal(count, 100 + slot);

  // Out of place, both arrays 8 bytes past a 16-byte boundary.
  OffsetDoubles src(count, 8), dst(count, 8);
  for (int i = 0; i < count; ++i) src[i] = in[i];
  RunSlot(s, slot, src.data(), dst.data(), kFactor);
  EXPECT_TRUE(dst.GuardsIntact()) << "wrote outside its output";
  for (int i = 0; i < count; ++i) ASSERT_EQ(src[i], in[i]) << "changed its input";

  const long double norm = fft64test::Norm2(std::vector<long double>(in.begin(), in.end()));
  // A factor makes even one-point results inexact: at least L = 1.
  const int log2n = std::max(SlotLog2(slot), 1);
  // Inverse real codelets read a half spectrum: its norm understates the full one by up to √2.
  const long double inputNorm = (inverse && SlotIsReal(slot)) ? norm * std::sqrt(2.0L) : norm;
  const long double scaleNorm = SlotIsScaled(slot) ? kFactor : 1.0;
  EXPECT_TRUE(WithinTolerance(std::vector<double>(dst.data(), dst.data() + count),
                              Reference(slot, inverse, in, kFactor), inputNorm * scaleNorm, log2n));

  // In place, and 16-byte-aligned arrays, give the same bits.
  std::vector<double> inPlace = in;
  RunSlot(s, slot, inPlace.data(), inPlace.data(), kFactor);
  EXPECT_TRUE(BitwiseEqual(inPlace.data(), dst.data(), count));
  OffsetDoubles asrc(count, 0), adst(count, 0);
  for (int i = 0; i < count; ++i) asrc[i] = in[i];
  RunSlot(s, slot, asrc.data(), adst.data(), kFactor);
  EXPECT_TRUE(BitwiseEqual(adst.data(), dst.data(), count));
  EXPECT_TRUE(adst.GuardsIntact());

  // A scaled member with factor 1.0 is the plain member, bit for bit.
  if (SlotIsScaled(slot)) {
    const int plainSlot = slot - 6;
    const CodeletSlotF64& p = table[plainSlot];
    std::vector<double> a(count), b(count);
    s.scaled(in.data(), a.data(), 1.0);
    p.plain(in.data(), b.data());
    EXPECT_TRUE(BitwiseEqual(a.data(), b.data(), count));
  }
}

std::vector<SlotCase> AllSlots() {
  std::vector<SlotCase> cases;
  for (int level = 0; level <= 4; ++level)
    for (int inverse = 0; inverse < 2; ++inverse)
      if (Table(level, inverse != 0))
        for (int slot = 0; slot < kCodeletSlotsF64; ++slot)
          cases.push_back({level, slot, inverse != 0});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, CodeletSlots, ::testing::ValuesIn(AllSlots()),
                         [](const auto& info) {
                           return "L" + std::to_string(info.param.level) +
                                  (info.param.inverse ? "Inverse" : "Forward") + "Slot" +
                                  std::to_string(info.param.slot);
                         });

TEST(CodeletTables, InverseTableSharesTheDirectionFreeSlotsAndEndsEmpty) {
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(level);
    const CodeletSlotF64* inv = Table(level, true);
    const CodeletSlotF64* fwd = Table(level, false);
    if (fwd) {
      for (int slot : {0, 1, 12, 13}) EXPECT_EQ(inv[slot].plain, fwd[slot].plain);
      for (int slot : {6, 7, 18, 19}) EXPECT_EQ(inv[slot].scaled, fwd[slot].scaled);
      for (int slot : {2, 3, 4, 5, 14, 15, 16, 17}) EXPECT_NE(inv[slot].plain, fwd[slot].plain);
    }
    for (int slot = 0; slot < kCodeletSlotsF64; ++slot) EXPECT_NE(inv[slot].plain, nullptr);
    for (int slot = kCodeletSlotsF64; slot < kInverseCodeletSlotsF64; ++slot)
      EXPECT_EQ(inv[slot].plain, nullptr);
  }
}

TEST(CodeletExactCases, CopiesKeepEveryBitPattern) {
  const double nan = std::bit_cast<double>(uint64_t{0x7ff4000000000abcULL});
  double in[2] = {-0.0, nan}, out[2] = {1, 1};
  RealFFTCodeletF64_Order0(in, out);
  EXPECT_EQ(std::bit_cast<uint64_t>(out[0]), std::bit_cast<uint64_t>(-0.0));
  RealFFTCodeletF64_Order0(in + 1, out + 1);
  EXPECT_EQ(std::bit_cast<uint64_t>(out[1]), std::bit_cast<uint64_t>(nan));
  double c[2] = {0, 0};
  ComplexFFTCodeletF64_Size1(in, c);
  EXPECT_TRUE(BitwiseEqual(c, in, 2));
}

TEST(CodeletExactCases, ForwardSmallValues) {
  double two[2] = {3, 1};
  RealFFTCodeletF64_Order1(two, two);
  EXPECT_EQ(two[0], 4.0);
  EXPECT_EQ(two[1], 2.0);

  // A constant c gives N·c at DC and exact zeros elsewhere; an impulse gives 1 in every real
  // position and 0 in every imaginary one.
  for (int order = 1; order <= 5; ++order) {
    const int N = 1 << order;
    std::vector<double> x(N, 0.75), X(N);
    ForwardCodeletTableF64[order].plain(x.data(), X.data());
    EXPECT_EQ(X[0], 0.75 * N) << order;
    for (int i = 1; i < N; ++i) EXPECT_EQ(X[i], 0.0) << order << " at " << i;

    std::vector<double> d(N, 0.0);
    d[0] = 1.0;
    ForwardCodeletTableF64[order].plain(d.data(), X.data());
    EXPECT_EQ(X[0], 1.0);
    EXPECT_EQ(X[1], 1.0);
    for (int k = 1; k < N / 2; ++k) {
      EXPECT_EQ(X[2 * k], 1.0) << order;
      EXPECT_EQ(X[2 * k + 1], 0.0) << order;
    }
    std::vector<double> zeros(N);
    ForwardCodeletTableF64[order + 6].scaled(x.data(), zeros.data(), 0.0);
    for (double v : zeros) EXPECT_EQ(v, 0.0);
  }
}

TEST(CodeletExactCases, InverseWorkedValues) {
  for (int level = 0; level <= 4; ++level) {
    if (!vexaperf::fftest::LevelAvailable(level)) continue;
    SCOPED_TRACE(level);
    const CodeletSlotF64* t = Table(level, true);
    // N = 8 with only R1 = 1: 2, √2, 0, -√2, -2, -√2, 0, √2 with the stored √2.
    const double s2 = 1.4142135623730951;
    double y8[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    double x8[8];
    t[3].plain(y8, x8);
    const double want8[8] = {2, s2, 0, -s2, -2, -s2, 0, s2};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(x8[n], want8[n]) << n;

    // N = 4 with only I1 = 1 tells the inverse sign from the forward one.
    double y4[4] = {0, 0, 0, 1}, x4[4];
    t[2].plain(y4, x4);
    const double want4[4] = {0, -2, 0, 2};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(x4[n], want4[n]) << n;

    // Nyquist only alternates; DC only is constant.
    for (int slot = 2; slot <= 5; ++slot) {
      const int N = 1 << slot;
      std::vector<double> y(N, 0.0), x(N);
      y[1] = 1.5;
      t[slot].plain(y.data(), x.data());
      for (int n = 0; n < N; ++n) EXPECT_EQ(x[n], (n % 2) ? -1.5 : 1.5) << N;
      y[1] = 0.0;
      y[0] = 2.5;
      t[slot + 6].scaled(y.data(), x.data(), 0.5);
      for (int n = 0; n < N; ++n) EXPECT_EQ(x[n], 1.25) << N;
    }

    // 8-point complex inverse of z[1] = 1: X[1] = (√½, +√½) from the stored constant.
    double z[16] = {0, 0, 1, 0};
    double X[16];
    t[15].plain(z, X);
    EXPECT_EQ(X[2], 0.7071067811865476);
    EXPECT_EQ(X[3], 0.7071067811865476);
    // Constant input: P·c at 0, exact zeros elsewhere; one point c: c everywhere.
    for (int slot = 14; slot <= 17; ++slot) {
      const int P = 1 << (slot - 12);
      std::vector<double> c(2 * P), out(2 * P);
      for (int i = 0; i < P; ++i) {
        c[2 * i] = 0.5;
        c[2 * i + 1] = -0.25;
      }
      t[slot].plain(c.data(), out.data());
      EXPECT_EQ(out[0], 0.5 * P);
      EXPECT_EQ(out[1], -0.25 * P);
      for (int i = 2; i < 2 * P; ++i) EXPECT_EQ(out[i], 0.0) << P << " at " << i;
      std::vector<double> one(2 * P, 0.0);
      one[0] = 0.75;
      one[1] = -1.5;
      t[slot + 6].scaled(one.data(), out.data(), 2.0);
      for (int i = 0; i < P; ++i) {
        EXPECT_EQ(out[2 * i], 1.5) << P << " at " << i;
        EXPECT_EQ(out[2 * i + 1], -3.0) << P << " at " << i;
      }
    }
  }
}

// Which levels give identical bits: the real inverse members and the plain 4-point complex
// member everywhere; the complex members of levels 0 and 3 (scalar), and of levels 1, 2 and 4
// (two-lane), among themselves; the direction-free slots everywhere.
TEST(CodeletLevels, InverseMembersAgreeAcrossLevelsBitForBit) {
  auto Run = [](int level, int slot, const std::vector<double>& in) {
    std::vector<double> out(in.size());
    RunSlot(Table(level, true)[slot], slot, in.data(), out.data(), kFactor);
    return out;
  };
  auto Group = [](int level) { return (level == 0 || level == 3) ? 0 : 1; };
  for (int slot = 0; slot < kCodeletSlotsF64; ++slot) {
    const auto in = fft64test::Signal(SlotDoubles(slot), 700 + slot);
    const bool lanes = !SlotIsReal(slot) && SlotLog2(slot) >= 2 && slot != 14;
    for (int a = 0; a <= 4; ++a)
      for (int b = a + 1; b <= 4; ++b) {
        if (!vexaperf::fftest::LevelAvailable(b)) continue;
        if (lanes && Group(a) != Group(b)) continue;
        const auto x = Run(a, slot, in), y = Run(b, slot, in);
        EXPECT_TRUE(BitwiseEqual(x.data(), y.data(), x.size()))
            << "slot " << slot << ", levels " << a << " and " << b;
      }
  }
}

// Forward members that must repeat another level bit for bit: level 1 the level-0 real members,
// the one- and two-point complex members and the plain four-point one; level 3 level 2's real
// members, complex members of 1, 2 and 4 points and scaled complex members of 1 and 2 points;
// level 4 every member of level 2.
TEST(CodeletLevels, ForwardMembersRepeatTheirTwinsBitForBit) {
  struct Twin {
    int level, reference;
    std::vector<int> slots;
  };
  const std::vector<int> level1 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19};
  const std::vector<int> level3 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19};
  std::vector<int> level4(kCodeletSlotsF64);
  for (int slot = 0; slot < kCodeletSlotsF64; ++slot) level4[size_t(slot)] = slot;
  for (const Twin& t : {Twin{1, 0, level1}, Twin{3, 2, level3}, Twin{4, 2, level4}}) {
    if (!vexaperf::fftest::LevelAvailable(t.level)) continue;
    for (int slot : t.slots) {
      const auto in = fft64test::Signal(SlotDoubles(slot), 900 + slot);
      std::vector<double> a(in.size()), b(in.size());
      RunSlot(Table(t.level, false)[slot], slot, in.data(), a.data(), kFactor);
      RunSlot(Table(t.reference, false)[slot], slot, in.data(), b.data(), kFactor);
      EXPECT_TRUE(BitwiseEqual(a.data(), b.data(), a.size()))
          << "slot " << slot << ", levels " << t.level << " and " << t.reference;
    }
  }
}

// The two-lane complex members apply the factor to their outputs: exactly f times the plain one.
TEST(CodeletLevels, LaneScaledComplexIsFactorTimesPlain) {
  struct LaneTable {
    int level;
    bool inverse;
  };
  for (const auto [level, inverse] :
       {LaneTable{1, true}, LaneTable{2, true}, LaneTable{4, true}, LaneTable{1, false},
        LaneTable{2, false}, LaneTable{4, false}}) {
    if (!vexaperf::fftest::LevelAvailable(level)) continue;
    for (int slot = 14; slot <= 17; ++slot) {
      const int count = SlotDoubles(slot);
      const auto in = fft64test::Signal(count, 800 + slot);
      std::vector<double> plain(count), scaled(count);
      Table(level, inverse)[slot].plain(in.data(), plain.data());
      Table(level, inverse)[slot + 6].scaled(in.data(), scaled.data(), kFactor);
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(scaled[i], plain[i] * kFactor)
            << "level " << level << (inverse ? " inverse" : " forward") << " slot " << slot;
    }
  }
}

// The written real graphs of the scalar higher levels: fixed groupings and +0 from 0 - v.
TEST(CodeletExactCases, WrittenRealGraphs) {
  const double r = 0.7071067811865476;
  for (int level : {2, 3}) {
    if (!vexaperf::fftest::LevelAvailable(level)) continue;
    SCOPED_TRACE(level);
    const CodeletSlotF64* t = Table(level, false);
    double x4[4] = {1, 2, 3, 4}, X4[4];
    t[2].plain(x4, X4);
    const double want4[4] = {10, -2, -2, 2};
    EXPECT_TRUE(BitwiseEqual(X4, want4, 4));

    // Impulse at 0: ones and zeros, Im X[1] = -0 from (c1 + e1)·(-r) - b1, Im X[2] = +0 from
    // 0 - (c0 - e0), Im X[3] = +0.
    double d8[8] = {1, 0, 0, 0, 0, 0, 0, 0}, X8[8];
    t[3].plain(d8, X8);
    const double want0[8] = {1, 1, 1, -0.0, 1, 0.0, 1, 0.0};
    EXPECT_TRUE(BitwiseEqual(X8, want0, 8));
    // Impulse at 1: X[k] = W^k.
    double e8[8] = {0, 1, 0, 0, 0, 0, 0, 0};
    t[3].plain(e8, X8);
    const double want1[8] = {1, -1, r, -r, 0, -1, -r, -r};
    EXPECT_TRUE(BitwiseEqual(X8, want1, 8));
    // Scaled by 0 on finite input: zeros.
    t[9].scaled(e8, X8, 0.0);
    for (double v : X8) EXPECT_EQ(v, 0.0);
  }
}

TEST(CodeletExactCases, ForwardComplexUnitImpulse) {
  // z[1] = 1 gives Z[k] = e^(-2πik/M): Z[1] = cos(2π/M) - i·sin(2π/M).
  for (int slot = 13; slot <= 17; ++slot) {
    const int M = 1 << (slot - 12);
    std::vector<double> z(2 * M, 0.0), Z(2 * M);
    z[2] = 1.0;
    ForwardCodeletTableF64[slot].plain(z.data(), Z.data());
    for (int k = 0; k < M; ++k) {
      EXPECT_NEAR(Z[2 * k], std::cos(2 * M_PI * k / M), 1e-15) << M;
      EXPECT_NEAR(Z[2 * k + 1], -std::sin(2 * M_PI * k / M), 1e-15) << M;
    }
  }
}

}  // namespace
}  // namespace vexaperf
