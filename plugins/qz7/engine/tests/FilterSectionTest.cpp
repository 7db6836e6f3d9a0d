// The voice filter: its setters and lazy design, and every one of its block renderers against a
// frame-by-frame reference built from the section ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "qz7/engine/filters/FilterDesign.h"
#include "qz7/engine/filters/FilterSection.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kTwoPi = static_cast<float>(6.28318530717958);

std::vector<float> Noise(int n, uint32_t seed, float scale) {
  std::vector<float> v(static_cast<size_t>(n));
  for (float& x : v) {
    seed = seed * 1103515245u + 12345u;
    x = (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f) * scale;
  }
  return v;
}

bool SameState(const FilterSectionState& a, const FilterSectionState& b) {
  for (int i = 0; i < 8; ++i)
    if (!(a.v[i] == b.v[i])) return false;
  return true;
}

TEST(FilterSection, InitAndLimits) {
  FilterSection f(48000.0f);
  EXPECT_EQ(f.GetCutoff(), 12000.0f);
  EXPECT_EQ(f.GetModulatedCutoff(), 12000.0f);
  EXPECT_EQ(f.GetHighestCutoff(), 23760.0f);
  EXPECT_EQ(f.GetLowestAngle(), kTwoPi * 20.0f / 48000.0f);
  EXPECT_EQ(f.GetOrder(), 2);
  EXPECT_EQ(f.GetMode(), FilterSection::kLowPass);
  EXPECT_TRUE(f.IsDirty(0) && f.IsDirty(1) && f.IsResetPending());
  FilterSectionState st;
  for (float& v : st.v) v = 0.5f;
  float x = 0.0f;
  f.Render(&x, 0, st);
  EXPECT_TRUE(SameState(st, FilterSectionState{}));
  EXPECT_FALSE(f.IsResetPending());

  f.SetCutoff(30000.0f);
  EXPECT_EQ(f.GetCutoff(), 23760.0f);
  f.SetCutoff(kNaN);
  EXPECT_EQ(f.GetCutoff(), 23760.0f);
  f.SetCutoff(5.0f);
  EXPECT_EQ(f.GetCutoff(), 5.0f);
  EXPECT_EQ(f.GetAngle(), f.GetLowestAngle());
  f.SetModulatedCutoff(1000.0f);
  EXPECT_EQ(f.GetModulatedAngle(), kTwoPi * 1000.0f / 48000.0f);

  FilterSection slow(40.0f);  // 0.495 × 40 ≤ 20 Hz
  EXPECT_EQ(slow.GetLowestAngle(), 0.001f);

  struct Row {
    float in, stored;
  };
  for (const Row& r : {Row{-0.5f, 0.0f}, Row{1.5f, 1.0f}, Row{kNaN, 1.0f}, Row{0.25f, 0.25f}}) {
    f.SetResonance(r.in);
    EXPECT_EQ(f.GetResonance(), r.stored) << r.in;
  }
}

TEST(FilterSection, SampleRateChangeReappliesTheCutoffs) {
  FilterSection f(48000.0f);
  f.SetCutoff(20000.0f);
  f.SetModulatedCutoff(30.0f);
  f.SetSampleRate(32000.0f);
  EXPECT_EQ(f.GetHighestCutoff(), 15840.0f);
  EXPECT_EQ(f.GetCutoff(), 15840.0f);
  EXPECT_EQ(f.GetAngle(), kTwoPi * 15840.0f / 32000.0f);
  EXPECT_EQ(f.GetModulatedCutoff(), 30.0f);
  EXPECT_EQ(f.GetModulatedAngle(), kTwoPi * 30.0f / 32000.0f);
  // A stored cutoff of 0 stays 0 and keeps its old angle.
  f.SetCutoff(0.0f);
  const float angle = f.GetAngle();
  f.SetSampleRate(96000.0f);
  EXPECT_EQ(f.GetCutoff(), 0.0f);
  EXPECT_EQ(f.GetAngle(), angle);
}

TEST(FilterSection, FlagsFollowTheSetters) {
  FilterSection f(48000.0f);
  FilterSectionState st;
  std::vector<float> buf(16, 0.0f);
  f.RenderModulated(buf.data(), buf.data(), 16, st);
  EXPECT_FALSE(f.IsDirty(0) || f.IsDirty(1) || f.IsResetPending());

  f.SetMode(FilterSection::kLowPass);  // the same mode: nothing due
  f.SetOrder(2);
  EXPECT_FALSE(f.IsDirty(0) || f.IsResetPending());
  f.SetOrder(4);  // another order redesigns but keeps the state
  EXPECT_TRUE(f.IsDirty(0) && f.IsDirty(1));
  EXPECT_FALSE(f.IsResetPending());
  f.SetMode(FilterSection::kHighPass);
  EXPECT_TRUE(f.IsResetPending());
  f.RenderModulated(buf.data(), buf.data(), 16, st);

  // A fixed render leaves the second set for the next modulated one.
  const float before = f.GetCoefficientSet(1).sos[0].b0;
  f.SetModulatedCutoff(500.0f);
  f.Render(buf.data(), 16, st);
  EXPECT_TRUE(f.IsDirty(1));
  EXPECT_EQ(f.GetCoefficientSet(1).sos[0].b0, before);
  f.RenderModulated(buf.data(), buf.data(), 16, st);
  EXPECT_FALSE(f.IsDirty(1));
  EXPECT_NE(f.GetCoefficientSet(1).sos[0].b0, before);
}

TEST(FilterSection, ModeChangeClearsOnlyTheNextChannel) {
  FilterSection f(48000.0f);
  FilterSectionState left, right;
  std::vector<float> l = Noise(64, 1, 1.0f), r = Noise(64, 2, 1.0f);
  f.Render(l.data(), 64, left);
  f.Render(r.data(), 64, right);
  f.SetMode(FilterSection::kHighPass);
  const FilterSectionState rightBefore = right;
  float zero = 0.0f;
  f.Render(&zero, 0, left);
  f.Render(&zero, 0, right);
  EXPECT_TRUE(SameState(left, FilterSectionState{}));
  EXPECT_TRUE(SameState(right, rightBefore));

  // Both channels at once: the left one is cleared, as the first of two single renders.
  f.Render(l.data(), 64, left);
  f.SetMode(FilterSection::kLowPass);
  const FilterSectionState pairRight = right;
  float* const both[2] = {l.data(), r.data()};
  f.RenderPair(nullptr, both, nullptr, 0, left, right);
  EXPECT_TRUE(SameState(left, FilterSectionState{}));
  EXPECT_TRUE(SameState(right, pairRight));
}

TEST(FilterSection, SeedingOnlyInLowAndHighPass) {
  FilterSection f(48000.0f);
  f.SetCutoff(1000.0f);
  for (int mode = 0; mode < 4; ++mode) {
    f.SetMode(mode);
    FilterSectionState st;
    for (float& v : st.v) v = 0.25f;
    f.GetOneZeroGain(st);
    const bool seeded = mode == 0 || mode == 3;
    EXPECT_EQ(st.v[0], seeded ? 0.0f : 0.25f) << mode;
    EXPECT_EQ(st.v[1], seeded ? f.GetAngle() : 0.25f) << mode;
    for (int i = 2; i < 8; ++i) EXPECT_EQ(st.v[i], 0.25f);
  }
}

TEST(FilterSection, SectionCoefficientsForTheResponseDisplay) {
  FilterSection f(2.0f);  // cutoffs as fractions of the Nyquist frequency
  f.SetOrder(3);
  f.SetCutoff(0.2f);
  f.SetResonance(0.4f);
  double b0, b1, b2, a1, a2;
  ASSERT_TRUE(f.GetSectionCoefficients(0, b0, b1, b2, a1, a2));
  FilterCoefficientSet set;
  FilterSection::ComputeLowPass(set, f.GetAngle(), 0.4f, 3);
  EXPECT_EQ(b0, set.sos[0].b0);
  EXPECT_EQ(a2, set.sos[0].a2);
  ASSERT_FALSE(f.GetSectionCoefficients(1, b0, b1, b2, a1, a2));
  EXPECT_EQ(b0, set.fos.b0);
  EXPECT_EQ(b1, set.fos.b1);
  EXPECT_EQ(a1, set.fos.a1);
  EXPECT_EQ(b2, 0.0);
  EXPECT_EQ(a2, 0.0);
  EXPECT_TRUE(f.IsDirty(0)) << "the filter's own coefficients are not touched";

  f.SetMode(FilterSection::kBandPass);
  AllpassS0Ladder<float> band;
  LatticeBandCoefficients::Set(band, f.GetAngle(), 3.1f - 3.0f * 0.4f);
  DirectForm2TransposeSOS<float> expected;
  LatticeBandCoefficients::ToBandPassSection(expected, band);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.GetSectionCoefficients(i, b0, b1, b2, a1, a2), i < 2);
    EXPECT_EQ(b0, expected.b0);
    EXPECT_EQ(b2, expected.b2);
    EXPECT_EQ(a1, expected.a1);
    EXPECT_EQ(a2, expected.a2);
  }
  f.SetMode(FilterSection::kHighPass);
  f.SetOrder(4);
  EXPECT_TRUE(f.GetSectionCoefficients(0, b0, b1, b2, a1, a2));
  EXPECT_FALSE(f.GetSectionCoefficients(1, b0, b1, b2, a1, a2));
  FilterSection::ComputeHighPass(set, f.GetAngle(), 0.4f, 4);
  EXPECT_EQ(b0, set.sos[1].b0);
  EXPECT_EQ(b1, set.sos[1].b1);
}

// ---- the renderers ----

enum Road { kFixed, kFixedTo, kModulated, kModulatedTo };
const char* kRoadNames[] = {"Render", "RenderTo", "RenderModulated", "RenderModulatedTo"};

struct Rendered {
  std::vector<float> out;
  FilterSectionState state;
};

// One call of `road`; the input buffer must come back unchanged from the "To" roads.
void CallRoad(FilterSection& f, Road road, const float* in, float* out, const float* mod, int n,
              FilterSectionState& st) {
  std::vector<float> copy(in, in + std::max(n, 0));
  switch (road) {
    case kFixed:
      std::copy(copy.begin(), copy.end(), out);
      f.Render(out, n, st);
      break;
    case kFixedTo: f.RenderTo(copy.data(), out, n, st); break;
    case kModulated:
      std::copy(copy.begin(), copy.end(), out);
      f.RenderModulated(out, mod, n, st);
      break;
    case kModulatedTo: f.RenderModulatedTo(copy.data(), out, mod, n, st); break;
  }
  for (int i = 0; i < n; ++i) ASSERT_EQ(copy[size_t(i)], in[i]) << "input changed";
}

// A section designed and past its reset, ready for the renderer under test.
FilterSection Prepared(int mode, int order, float resonance, float cutoff0, float cutoff1) {
  FilterSection f(48000.0f);
  f.SetMode(mode);
  f.SetOrder(order);
  f.SetResonance(resonance);
  f.SetCutoff(cutoff0);
  f.SetModulatedCutoff(cutoff1);
  FilterSectionState scratch;
  float x = 0.0f;
  f.RenderModulated(&x, &x, 0, scratch);
  return f;
}

float Weight(float m) {
  return (std::fabs(m + 1.0f) * 0.5f - std::fabs(m - 1.0f) * 0.5f) * 0.5f + 0.5f;
}
float Between(float a, float b, float t) { return a + t * (b - a); }

// Frame by frame from the section classes' ticks: the band stages through the ladder's tick,
// the cascade through the direct forms' ticks (unlimited, in single precision).
Rendered Reference(const FilterSection& f, bool modulated, const std::vector<float>& in,
                   const std::vector<float>& mod, FilterSectionState st) {
  const int mode = f.GetMode(), order = f.GetOrder();
  Rendered r;
  for (size_t i = 0; i < in.size(); ++i) {
    const float t = modulated ? Weight(mod[i]) : 0.0f;
    float y;
    if (mode == 1 || mode == 2) {
      const auto& a = f.GetBandSection(0);
      const auto& b = f.GetBandSection(modulated ? 1 : 0);
      AllpassS0Ladder<float> band;
      band.k1 = Between(a.k1, b.k1, t), band.k2 = Between(a.k2, b.k2, t);
      band.c1 = Between(a.c1, b.c1, t), band.c2 = Between(a.c2, b.c2, t);
      float u = in[i];
      for (int s = 0; s < order; ++s) {
        const float allpass = band.Tick(u, st.v + 2 * s);
        u = mode == 1 ? u - allpass : u + allpass;
      }
      y = u / static_cast<float>(1 << order);
    } else {
      const auto& a = f.GetCoefficientSet(0);
      const auto& b = f.GetCoefficientSet(modulated ? 1 : 0);
      DirectForm2TransposeSOS<float> q[2];
      DirectForm2TransposeFOS<float> p;
      for (int s = 0; s < 2; ++s) {
        q[s].b0 = q[s].b2 = Between(a.sos[s].b0, b.sos[s].b0, t);
        q[s].b1 = modulated ? (mode == 0 ? 2.0f : -2.0f) * q[s].b0 : a.sos[s].b1;
        q[s].a1 = Between(a.sos[s].a1, b.sos[s].a1, t);
        q[s].a2 = Between(a.sos[s].a2, b.sos[s].a2, t);
      }
      p.b0 = Between(a.fos.b0, b.fos.b0, t);
      p.b1 = modulated ? (mode == 0 ? 1.0f : -1.0f) * p.b0 : a.fos.b1;
      p.a1 = Between(a.fos.a1, b.fos.a1, t);
      float x = in[i];
      if (order >= 2) x = q[0].Tick(x, st.v);
      if (order == 4) x = q[1].Tick(x, st.v + 2);
      if (order & 1) x = p.Tick(x, st.v + 4);
      y = x;
    }
    r.out.push_back(y);
  }
  r.state = st;
  return r;
}

struct RenderCase {
  int mode, order;
  Road road;
};

std::vector<RenderCase> AllRenderers() {
  std::vector<RenderCase> cases;  // 56: the fixed roads share one low-/high-pass renderer
  for (int road = 0; road < 4; ++road)
    for (int mode = 0; mode < 4; ++mode)
      for (int order = 1; order <= 4; ++order)
        if (road >= kModulated || mode != 3) cases.push_back({mode, order, Road(road)});
  return cases;
}

std::string Name(const RenderCase& c) {
  return std::string(kRoadNames[c.road]) + " mode " + std::to_string(c.mode) + " order " +
         std::to_string(c.order);
}

TEST(FilterRenderers, EachMatchesTheReferenceAndSplitsExactly) {
  const int n = 300;
  const std::vector<float> in = Noise(n, 7, 1.0f);
  std::vector<float> mod = Noise(n, 9, 1.6f);  // beyond ±1 now and then
  const auto cases = AllRenderers();
  ASSERT_EQ(cases.size(), 56u);
  for (const RenderCase& c : cases) {
    const bool modulated = c.road >= kModulated;
    FilterSection f = Prepared(c.mode, c.order, 0.3f, 700.0f, 5000.0f);
    FilterSectionState start;
    for (int i = 0; i < 8; ++i) start.v[i] = 0.01f * float(i + 1);
    const Rendered ref = Reference(f, modulated, in, mod, start);

    Rendered whole{std::vector<float>(n), start};
    CallRoad(f, c.road, in.data(), whole.out.data(), mod.data(), n, whole.state);
    const bool band = c.mode == 1 || c.mode == 2;
    for (int i = 0; i < n; ++i) {
      const float got = whole.out[size_t(i)], want = ref.out[size_t(i)];
      if (band) {  // the same arithmetic: bit for bit
        ASSERT_EQ(got, want) << Name(c) << " frame " << i;
      } else {  // the renderer forms the feedback products in double precision
        ASSERT_NEAR(got, want, 2e-5f * (1.0f + std::fabs(want))) << Name(c) << " frame " << i;
      }
    }
    if (band) {
      EXPECT_TRUE(SameState(whole.state, ref.state)) << Name(c);
    }

    // Two channels at once: each exactly its own single-channel render, bit for bit.
    {
      const std::vector<float> in2 = Noise(n, 11, 0.7f);
      Rendered second{std::vector<float>(n), FilterSectionState{}};
      second.state.v[0] = -0.02f;
      CallRoad(f, c.road, in2.data(), second.out.data(), mod.data(), n, second.state);
      const bool to = c.road == kFixedTo || c.road == kModulatedTo;
      std::vector<float> l = to ? std::vector<float>(n) : in, r = to ? std::vector<float>(n) : in2;
      const float* const inputs[2] = {in.data(), in2.data()};
      float* const outputs[2] = {l.data(), r.data()};
      FilterSectionState sl = start, sr{};
      sr.v[0] = -0.02f;
      f.RenderPair(to ? inputs : nullptr, outputs, modulated ? mod.data() : nullptr, n, sl, sr);
      EXPECT_EQ(l, whole.out) << Name(c) << " pair, left";
      EXPECT_EQ(r, second.out) << Name(c) << " pair, right";
      EXPECT_TRUE(SameState(sl, whole.state) && SameState(sr, second.state)) << Name(c);
    }

    // 1, 2, 3, ... frames per call: the same samples and state, bit for bit.
    Rendered parts{std::vector<float>(n), start};
    for (int at = 0, size = 1; at < n; at += size, ++size) {
      const int m = std::min(size, n - at);
      CallRoad(f, c.road, in.data() + at, parts.out.data() + at, mod.data() + at, m, parts.state);
    }
    EXPECT_EQ(parts.out, whole.out) << Name(c);
    EXPECT_TRUE(SameState(parts.state, whole.state)) << Name(c);

    // No frames: nothing written, the state kept.
    for (int count : {0, -5}) {
      float sentinel = 42.0f;
      FilterSectionState st = whole.state;
      CallRoad(f, c.road, &sentinel, &sentinel, &sentinel, count, st);
      EXPECT_EQ(sentinel, 42.0f);
      EXPECT_TRUE(SameState(st, whole.state)) << Name(c);
    }
  }
}

TEST(FilterRenderers, ModulatedEqualsFixedWhenBothSetsAgree) {
  const int n = 200;
  const std::vector<float> in = Noise(n, 3, 1.0f);
  const std::vector<float> mod = Noise(n, 5, 8.0f);
  for (int mode = 0; mode < 4; ++mode)
    for (int order = 1; order <= 4; ++order) {
      FilterSection f = Prepared(mode, order, 0.6f, 2500.0f, 2500.0f);
      FilterSectionState a, b;
      std::vector<float> fixed(n), swept(n);
      f.RenderTo(in.data(), fixed.data(), n, a);
      f.RenderModulatedTo(in.data(), swept.data(), mod.data(), n, b);
      EXPECT_EQ(fixed, swept) << mode << " " << order;
      EXPECT_TRUE(SameState(a, b)) << mode << " " << order;
    }
}

TEST(FilterRenderers, ModulationIsLimitedToTheTwoSets) {
  const int n = 64;
  const std::vector<float> in = Noise(n, 11, 1.0f);
  for (int mode = 0; mode < 4; ++mode) {
    FilterSection f = Prepared(mode, 4, 0.2f, 300.0f, 9000.0f);
    auto sweep = [&](float m) {
      FilterSectionState st;
      std::vector<float> out(n), mods(n, m);
      f.RenderModulatedTo(in.data(), out.data(), mods.data(), n, st);
      return out;
    };
    EXPECT_EQ(sweep(3.0f), sweep(1.0f)) << mode;
    EXPECT_EQ(sweep(-7.0f), sweep(-1.0f)) << mode;
    EXPECT_NE(sweep(0.0f), sweep(-1.0f)) << mode;
    // -1 is the first set exactly.
    FilterSectionState st;
    std::vector<float> fixed(n);
    f.RenderTo(in.data(), fixed.data(), n, st);
    EXPECT_EQ(sweep(-1.0f), fixed) << mode;
  }
}

TEST(FilterRenderers, FullResonanceRingsWithinFour) {
  for (int mode : {0, 3})
    for (int order : {2, 3, 4}) {
      FilterSection f = Prepared(mode, order, 1.0f, 800.0f, 800.0f);
      FilterSectionState st;
      f.SeedSelfOscillation(st);
      std::vector<float> buf(48000, 0.0f);
      buf[0] = 1.0f;  // a kick as a note start gives
      f.Render(buf.data(), int32_t(buf.size()), st);
      float peak = 0.0f, late = 0.0f;
      for (size_t i = 0; i < buf.size(); ++i) {
        ASSERT_TRUE(std::isfinite(buf[i]));
        peak = std::max(peak, std::fabs(buf[i]));
        if (i >= buf.size() - 1000) late = std::max(late, std::fabs(buf[i]));
      }
      EXPECT_LE(peak, 4.0f) << mode << " " << order;
      EXPECT_GT(late, 0.01f) << mode << " " << order << ": the ring died away";
    }
  // Driven at its cutoff, the ring would grow without end; the limiter holds it at 4.
  FilterSection f = Prepared(0, 2, 1.0f, 800.0f, 800.0f);
  std::vector<float> driven(48000);
  for (size_t i = 0; i < driven.size(); ++i)
    driven[i] = std::sin(f.GetAngle() * static_cast<float>(i));
  FilterSectionState st;
  f.Render(driven.data(), int32_t(driven.size()), st);
  float peak = 0.0f;
  for (float v : driven) peak = std::max(peak, std::fabs(v));
  EXPECT_EQ(peak, 4.0f);
}

TEST(FilterRenderers, BandPassPassesItsCentre) {
  FilterSection f = Prepared(1, 2, 0.0f, 1000.0f, 1000.0f);
  const int n = 48000;
  std::vector<float> buf(n);
  for (int i = 0; i < n; ++i) buf[size_t(i)] = std::sin(kTwoPi * 1000.0f * float(i) / 48000.0f);
  FilterSectionState st;
  f.Render(buf.data(), n, st);
  float peak = 0.0f;
  for (int i = n / 2; i < n; ++i) peak = std::max(peak, std::fabs(buf[size_t(i)]));
  EXPECT_NEAR(peak, 1.0f, 0.01f);
}

}  // namespace
