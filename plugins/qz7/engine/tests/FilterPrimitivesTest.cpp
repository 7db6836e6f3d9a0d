// The filter sections and their coefficient designers: pass-through defaults, the stability
// tests, the designers' limits and the shelf's care for the caller's floating-point state.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "qz7/engine/filters/FilterDesign.h"
#include "qz7/engine/filters/FilterSections.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FilterSections, DefaultDirectFormsPassTheInputUnchanged) {
  DirectForm2TransposeSOS<float> sos;
  DirectForm2TransposeFOS<float> fos;
  float s2[2] = {0, 0}, s1[1] = {0};
  for (float x : {1.0f, -0.25f, 3.5f, 0.0f, 1e-30f}) {
    EXPECT_EQ(sos.Tick(x, s2), x);
    EXPECT_EQ(fos.Tick(x, s1), x);
  }
  EXPECT_EQ(s2[0], 0.0f);
  EXPECT_EQ(s2[1], 0.0f);
  EXPECT_EQ(s1[0], 0.0f);
  const Filter* all[] = {&sos, &fos};
  for (const Filter* f : all) EXPECT_EQ(f->Query1() + f->Query2() + f->Query3(), 6);
}

TEST(FilterSections, StabilityTests) {
  struct Row {
    float a1, a2;
    bool inside;
  };
  const Row rows[] = {
      {0.0f, 1.0f, false},     // poles on the unit circle
      {0.0f, 0.99f, true},     // complex, radius √0.99
      {2.0f, 1.0f, false},     // double pole at -1
      {-1.5f, 0.56f, true},    // real poles 0.8 and 0.7
      {-1.9f, 0.9025f, true},  // double pole at 0.95
      {-2.1f, 1.1f, false},    // real poles 1.1 and 1.0
      {kNaN, 0.5f, false},    {0.5f, kNaN, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(PolesInsideUnitCircle(r.a1, r.a2), r.inside) << r.a1 << " " << r.a2;
    DirectForm2TransposeSOS<float> sos;
    sos.a1 = r.a1, sos.a2 = r.a2;
    EXPECT_EQ(sos.IsStable(), r.inside);
  }
  DirectForm2TransposeFOS<float> fos;
  for (float a1 : {1.0f, -1.0f, kNaN}) {
    fos.a1 = a1;
    EXPECT_FALSE(fos.IsStable()) << a1;
  }
  fos.a1 = -0.999f;
  EXPECT_TRUE(fos.IsStable());

  AllpassS0Ladder<float> ladder;  // k1 = 1 after construction: on the border, still stable
  AllpassS0Lattice<float> lattice;
  EXPECT_TRUE(ladder.IsStable());
  EXPECT_TRUE(lattice.IsStable());
  ladder.k2 = -1.0f;
  EXPECT_TRUE(ladder.IsStable());
  ladder.k1 = 1.0001f;
  lattice.k2 = kNaN;
  EXPECT_FALSE(ladder.IsStable());
  EXPECT_FALSE(lattice.IsStable());
  AllPassLatticeFOS<float> shelf;
  EXPECT_EQ(shelf.Query1(), 1);
  EXPECT_TRUE(shelf.IsStable());
}

TEST(FilterDesign, InfiniteResonancePutsThePolesOnTheCircle) {
  for (float w : {0.01f, 0.5f, 2.0f, 3.0f})
    for (bool lowPass : {true, false})
      for (int order : {2, 3, 4}) {
        DirectForm2TransposeSOS<float> s;
        CascadeSectionCoefficients::Compute(s, w, kInf, lowPass, order, order == 4 ? 1 : 0);
        EXPECT_EQ(s.a2, 1.0f);
        EXPECT_EQ(s.a1, -2.0f * std::cos(w));
        EXPECT_EQ(s.b2, s.b0);
        EXPECT_EQ(s.b1, (lowPass ? 2.0f : -2.0f) * s.b0);
      }
}

TEST(FilterDesign, PlainBiquadFromQMatchesTheCascadeOfOrderTwo) {
  // Q = 1/√2 is the order-2 Butterworth section; the two designers round differently.
  DirectForm2TransposeSOS<float> a, b;
  BiquadCoefficients::Compute(a, 0.3f, 0.70710677f, false);
  CascadeSectionCoefficients::Compute(b, 0.3f, 1.0f, false, 2, 0);
  EXPECT_NEAR(a.b0, b.b0, 1e-6f);
  EXPECT_NEAR(a.a1, b.a1, 1e-6f);
  EXPECT_NEAR(a.a2, b.a2, 1e-6f);
  EXPECT_EQ(a.b1, -2.0f * a.b0);
}

TEST(FilterDesign, BandNearNyquistIsNarrowedBelowPi) {
  AllpassS0Ladder<float> ladder;
  LatticeBandCoefficients::Set(ladder, 3.0f, 3.1f);
  const double t = std::tan((3.14159265358979 - 3.0) / 2.0);
  EXPECT_FLOAT_EQ(ladder.k2, static_cast<float>((1.0 - t) / (1.0 + t)));
  EXPECT_EQ(ladder.k1, -std::cos(3.0f));
  EXPECT_EQ(ladder.c1, std::sqrt(1.0f - ladder.k1 * ladder.k1));
  EXPECT_EQ(ladder.c2, std::sqrt(1.0f - ladder.k2 * ladder.k2));

  AllpassS0Lattice<float> lattice;
  LatticeBandCoefficients::SetLattice(lattice, 3.0f, 3.1f);
  EXPECT_EQ(lattice.k1, ladder.k1);
  EXPECT_EQ(lattice.k2, ladder.k2);

  // A band well inside: edges at w·2^(±b/2).
  LatticeBandCoefficients::Set(ladder, 0.2f, 1.0f);
  const double e = (std::exp2(0.5) - std::exp2(-0.5)) * 0.2;
  const double t2 = std::tan(e / 2.0);
  EXPECT_FLOAT_EQ(ladder.k2, static_cast<float>((1.0 - t2) / (1.0 + t2)));
}

// Both lattice forms realise one allpass, and the band sections equal (1 ∓ A)/2.
TEST(FilterDesign, LatticeFormsAndTheirBandSectionsAgree) {
  AllpassS0Ladder<float> ladder;
  AllpassS0Lattice<float> lattice;
  LatticeBandCoefficients::Set(ladder, 0.7f, 1.5f);
  LatticeBandCoefficients::SetLattice(lattice, 0.7f, 1.5f);
  DirectForm2TransposeSOS<float> pass, reject;
  LatticeBandCoefficients::ToBandPassSection(pass, ladder);
  LatticeBandCoefficients::ToBandRejectSection(reject, ladder);
  float sl[2] = {0, 0}, st[2] = {0, 0}, sp[2] = {0, 0}, sr[2] = {0, 0};
  uint32_t seed = 1;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 69069u + 1u;
    const float x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    const float a = ladder.Tick(x, sl);
    EXPECT_NEAR(lattice.Tick(x, st), a, 1e-5f) << i;
    EXPECT_NEAR(pass.Tick(x, sp), (x - a) * 0.5f, 1e-5f) << i;
    EXPECT_NEAR(reject.Tick(x, sr), (x + a) * 0.5f, 1e-5f) << i;
  }
}

// Steady-state gain of a section for a constant (DC) or alternating (Nyquist) input.
float EdgeGain(const AllPassLatticeFOS<float>& f, bool nyquist) {
  float s = 0.0f, y = 0.0f;
  for (int i = 0; i < 4000; ++i) y = f.Tick((nyquist && (i & 1)) ? -1.0f : 1.0f, &s);
  return std::fabs(y);
}

float Throws(float) { throw std::runtime_error("gain"); }

TEST(FilterDesign, ShelfGivesItsGainOnTheChosenSide) {
  struct Row {
    float w, g;
    bool flag;
  };
  for (const Row& r : {Row{0.3f, 0.5f, false}, Row{0.3f, 0.5f, true}, Row{1.2f, 2.0f, false},
                       Row{2.5f, 0.25f, true}}) {
    AllPassLatticeFOS<float> f;
    ShelfCoefficients::Compute(f, r.w, r.g, r.flag, &ReciprocalSqrt);
    EXPECT_NEAR(EdgeGain(f, false), r.flag ? r.g : 1.0f, 1e-4f);
    EXPECT_NEAR(EdgeGain(f, true), r.flag ? 1.0f : r.g, 1e-4f);
    EXPECT_EQ(f.gain, r.g);
    EXPECT_EQ(f.sign, r.flag ? -1.0f : 1.0f);
  }
  // The damping case: gain 0.5, low frequencies kept.
  AllPassLatticeFOS<float> f;
  ShelfCoefficients::Compute(f, 0.4f, 0.5f, false, &ReciprocalSqrt);
  const double m = std::sqrt(2.0) * std::tan((M_PI - 0.4) / 2.0);
  EXPECT_NEAR(f.k, (1.0 - m) / (1.0 + m), 1e-6);
  EXPECT_EQ(f.c1, 0.75f);
  EXPECT_EQ(f.c2, 0.25f);
  // Unit gain: a pass-through, w and the gain function unused.
  ShelfCoefficients::Compute(f, kNaN, 1.0f, true, &Throws);
  EXPECT_EQ(f.k, 0.0f);
  EXPECT_EQ(f.gain, 1.0f);
  EXPECT_EQ(f.c1, 1.0f);
  EXPECT_EQ(f.c2, 0.0f);
  EXPECT_EQ(f.sign, 1.0f);
}

TEST(FilterDesign, ShelfLeavesTheFloatingPointEnvironmentAsItWas) {
  const int savedRound = std::fegetround();
  for (bool throwing : {false, true}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_DIVBYZERO);
    AllPassLatticeFOS<float> f;
    volatile float w = 0.3f;  // kept from folding: the design must raise "inexact" at run time
    if (throwing)
      EXPECT_THROW(ShelfCoefficients::Compute(f, w, 0.5f, false, &Throws), std::runtime_error);
    else
      ShelfCoefficients::Compute(f, w, 0.5f, false, &ReciprocalSqrt);
    const int round = std::fegetround();
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(savedRound);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(round, FE_UPWARD) << throwing;
    EXPECT_EQ(flags, FE_DIVBYZERO) << throwing;
  }
}

TEST(FilterDesign, OnePoleHalvesThePowerAtItsCorner) {
  for (float w : {0.01f, 0.3f, 1.5f}) {
    DirectForm2TransposeFOS<float> lp, hp;
    OnePoleCoefficients::Compute(lp, w, true);
    OnePoleCoefficients::Compute(hp, w, false);
    EXPECT_EQ(lp.b0, lp.b1);
    EXPECT_EQ(hp.b1, -hp.b0);
    EXPECT_EQ(lp.a1, hp.a1);
    // |H(e^jw)|² from the coefficients, in double.
    auto power = [&](const DirectForm2TransposeFOS<float>& f) {
      const double re = f.b0 + f.b1 * std::cos(w), im = -f.b1 * std::sin(w);
      const double dre = 1.0 + f.a1 * std::cos(w), dim = -f.a1 * std::sin(w);
      return (re * re + im * im) / (dre * dre + dim * dim);
    };
    EXPECT_NEAR(power(lp), 0.5, 1e-5);
    EXPECT_NEAR(power(hp), 0.5, 1e-5);
  }
}

}  // namespace
