// The voice's block kernels against per-sample references written from the mixing, pan, filter-mix
// and output laws in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qz7/engine/voice/BlockKernels.h"

using namespace VEXA_QXR_Lumora;

namespace {

std::vector<float> Signal(int32_t n, float f, float phase) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = std::sin(f * static_cast<float>(i) + phase);
  return v;
}

// A ramp from v0 to t over len samples, seen at sample i (len 0: t from the start).
double RampAt(double v0, double t, int32_t len, int32_t i) {
  return i < len ? v0 + (t - v0) * i / len : t;
}

double CrossL(double p) { return std::fabs(1 - p * p); }
double CrossR(double p) { return std::fabs(2 * p - p * p); }
double BalL(double p) { return p > 0.5 ? std::fabs(1 - 4 * (p - 0.5) * (p - 0.5)) : 1.0; }
double BalR(double p) { return p < 0.5 ? std::fabs(1 - 4 * (p - 0.5) * (p - 0.5)) : 1.0; }

}  // namespace

TEST(PanLaws, CrossfadeAndBalance) {
  struct Case {
    float p;
    PanGains cross, balance;
  } cases[] = {{0.0f, {1.0f, 0.0f}, {1.0f, 0.0f}},
               {0.5f, {0.75f, 0.75f}, {1.0f, 1.0f}},
               {1.0f, {0.0f, 1.0f}, {0.0f, 1.0f}},
               {0.75f, {0.4375f, 0.9375f}, {0.75f, 1.0f}},
               {0.25f, {0.9375f, 0.4375f}, {1.0f, 0.75f}}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CrossfadeLaw(c.p).left, c.cross.left) << c.p;
    EXPECT_FLOAT_EQ(CrossfadeLaw(c.p).right, c.cross.right) << c.p;
    EXPECT_FLOAT_EQ(BalanceLaw(c.p).left, c.balance.left) << c.p;
    EXPECT_FLOAT_EQ(BalanceLaw(c.p).right, c.balance.right) << c.p;
  }
}

// Gains 0.2 .. 0.6 with two ramps of different lengths, so the shortest ends inside the block and
// the next one takes over; oscillator 2 is disabled but still feeds the ring term.
TEST(VoiceMixers, MonoMixerFollowsItsGainRampsAcrossTheirEnds) {
  const int32_t n = 100;
  for (const bool ramped : {false, true}) {
    for (const bool input : {false, true}) {
      auto o1 = Signal(n, 0.1f, 0.0f), o2 = Signal(n, 0.37f, 1.0f), o3 = Signal(n, 0.05f, 2.0f),
           x = Signal(n, 0.2f, 0.5f);
      const auto a1 = o1;
      MixRamps gains;
      const float start[5] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
      for (size_t k = 0; k < 5; ++k) gains.SetTarget(k, start[k], 0);
      if (ramped) {
        gains.SetTarget(0, 1.0f, 30);
        gains.SetTarget(4, 0.0f, 70);
      }
      MixerBuffers b;
      b.oscLeft[0] = o1.data();
      b.oscLeft[1] = o2.data();
      b.oscLeft[2] = o3.data();
      b.inputLeft = input ? x.data() : nullptr;
      MixerSwitches on;
      on.osc[1] = false;
      on.input = true;
      MixMono(n, b, on, gains);
      for (int32_t i = 0; i < n; ++i) {
        const size_t s = static_cast<size_t>(i);
        const double g1 = ramped ? RampAt(0.2, 1.0, 30, i) : 0.2;
        const double gx = input ? (ramped ? RampAt(0.6, 0.0, 70, i) : 0.6) : 0.0;
        const double want = g1 * a1[s] + 0.4 * o3[s] + 0.5 * a1[s] * o2[s] + gx * x[s];
        ASSERT_NEAR(o1[s], want, 2e-6) << ramped << input << " at " << i;
      }
      EXPECT_FALSE(gains.active);
      EXPECT_EQ(gains.Value(0), ramped ? 1.0f : 0.2f);
    }
  }
}

// The four members of the stereo family: stereo detune on or off, a right input channel or not.
TEST(VoiceMixers, StereoMixerPansEachTermByItsLaw) {
  const int32_t n = 67;
  struct Case {
    bool detune, rightInput, ramped;
  } cases[] = {{false, true, false}, {false, false, false}, {true, true, false},
               {true, false, false}, {true, true, true},    {false, false, true}};
  for (const Case& c : cases) {
    auto l1 = Signal(n, 0.1f, 0.0f), l2 = Signal(n, 0.37f, 1.0f), l3 = Signal(n, 0.05f, 2.0f);
    const auto r1 = Signal(n, 0.11f, 0.3f), r2 = Signal(n, 0.29f, 1.3f),
               r3 = Signal(n, 0.07f, 2.3f), xl = Signal(n, 0.2f, 0.5f), xr = Signal(n, 0.23f, 0.9f);
    const auto a1 = l1, a2 = l2;
    MixRamps gains, pans;
    const float g[5] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f}, p[5] = {0.1f, 0.5f, 0.8f, 0.3f, 0.65f};
    for (size_t k = 0; k < 5; ++k) {
      gains.SetTarget(k, g[k], 0);
      pans.SetTarget(k, p[k], 0);
    }
    if (c.ramped) {
      gains.SetTarget(1, 0.2f, 40);
      pans.SetTarget(0, 0.9f, 25);
      pans.SetTarget(4, 0.1f, 90);
    }
    MixerBuffers b;
    b.oscLeft[0] = l1.data();
    b.oscLeft[1] = l2.data();
    b.oscLeft[2] = l3.data();
    b.oscRight[0] = r1.data();
    b.oscRight[1] = r2.data();
    b.oscRight[2] = r3.data();
    b.inputLeft = xl.data();
    b.inputRight = c.rightInput ? xr.data() : nullptr;
    MixerSwitches on;
    on.input = true;
    MixStereo(n, b, on, c.detune, gains, pans);
    for (int32_t i = 0; i < n; ++i) {
      const size_t s = static_cast<size_t>(i);
      double gi[5], pi[5];
      for (int k = 0; k < 5; ++k) {
        gi[k] = g[k];
        pi[k] = p[k];
      }
      if (c.ramped) {
        gi[1] = RampAt(0.8, 0.2, 40, i);
        pi[0] = RampAt(0.1, 0.9, 25, i);
        pi[4] = RampAt(0.65, 0.1, 90, i);
      }
      const double ls[4] = {a1[s], a2[s], l3[s], a1[s] * a2[s]};
      const double rs[4] = {c.detune ? r1[s] : a1[s], c.detune ? r2[s] : a2[s],
                            c.detune ? r3[s] : l3[s],
                            c.detune ? double(r1[s]) * r2[s] : double(a1[s]) * a2[s]};
      double left = 0, right = 0;
      for (int k = 0; k < 4; ++k) {
        left += gi[k] * (c.detune ? BalL(pi[k]) : CrossL(pi[k])) * ls[k];
        right += gi[k] * (c.detune ? BalR(pi[k]) : CrossR(pi[k])) * rs[k];
      }
      if (c.rightInput) {
        left += gi[4] * BalL(pi[4]) * xl[s];
        right += gi[4] * BalR(pi[4]) * xr[s];
      } else {
        left += gi[4] * CrossL(pi[4]) * xl[s];
        right += gi[4] * CrossR(pi[4]) * xl[s];
      }
      ASSERT_NEAR(l1[s], left, 3e-6) << c.detune << c.rightInput << c.ramped << " at " << i;
      ASSERT_NEAR(l2[s], right, 3e-6) << c.detune << c.rightInput << c.ramped << " at " << i;
    }
    EXPECT_FALSE(gains.active);
    EXPECT_EQ(pans.active, c.ramped);  // the 90-sample pan ramp runs on
    if (c.ramped) {
      EXPECT_EQ(pans.nextEnd, 90 - n);
    }
  }
}

TEST(VoiceFilterMix, CrossfadesBranchesAndHoldsAfterTheRamp) {
  const int32_t n = 50;
  LinearRamp half;
  half.SetTarget(0.5f, 0);
  std::vector<float> a(n, 1.0f), b(n, 2.0f);
  FilterMixIntoSecond(n, a.data(), b.data(), half);
  for (float v : a) EXPECT_FLOAT_EQ(v, 0.75f * 1.0f + 0.75f * 2.0f);

  // From 0 towards 1 over 20 samples: both forms follow the ramp, then hold at 1.
  LinearRamp mix;
  mix.SetTarget(0.0f, 0);
  mix.SetTarget(1.0f, 20);
  std::vector<float> s(n, 1.0f), f(n, 1.0f), other(n, 3.0f);
  FilterMixIntoSecond(n, s.data(), other.data(), mix);
  FilterMixIntoFirst(n, f.data(), other.data(), mix);
  for (int32_t i = 0; i < n; ++i) {
    const double m = RampAt(0.0, 1.0, 20, i);
    const double wet = 2 * m - m * m, dry = 1 - m * m;
    EXPECT_NEAR(s[static_cast<size_t>(i)], wet * 1 + dry * 3, 1e-6) << i;
    EXPECT_NEAR(f[static_cast<size_t>(i)], dry * 1 + wet * 3, 1e-6) << i;
  }
  EXPECT_EQ(mix.value, 0.0f);  // the layout advances the ramp, not the kernel
  EXPECT_EQ(mix.remaining, 20);
}

// A filter with FM depth renders through the modulated road with oscillator 3 as the
// modulation; without depth through the plain one; each channel keeps its own state.
TEST(VoiceFilterStages, PickTheRoadByFmDepthAndKeepStatePerChannel) {
  const int32_t n = 64;
  const auto in = Signal(n, 0.3f, 0.0f), mod = Signal(n, 0.01f, 0.0f);
  for (const float depth : {0.0f, 0.5f}) {
    VoiceFilters v;
    FilterSection reference(48000.0f);
    for (FilterSection* s : {&v.section[1], &reference}) {
      s->Init(48000.0f);
      s->SetCutoff(800.0f);
      s->SetModulatedCutoff(4000.0f);
      s->SetResonance(0.4f);
    }
    v.fmDepth[1] = depth;
    FilterSectionState refState;
    std::vector<float> want(n), got = in, to(n);
    for (int block = 0; block < 2; ++block) {
      got = in;
      FilterStage(v, 1, 1, got.data(), n, mod.data());
      if (depth != 0.0f)
        reference.RenderModulatedTo(in.data(), want.data(), mod.data(), n, refState);
      else
        reference.RenderTo(in.data(), want.data(), n, refState);
      for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)]);
    }
    // The left channel's state is untouched: its first block equals a fresh filter's.
    FilterStageTo(v, 1, 0, in.data(), to.data(), n, mod.data());
    FilterSection fresh(48000.0f);
    fresh.SetCutoff(800.0f);
    fresh.SetModulatedCutoff(4000.0f);
    fresh.SetResonance(0.4f);
    FilterSectionState freshState;
    if (depth != 0.0f)
      fresh.RenderModulatedTo(in.data(), want.data(), mod.data(), n, freshState);
    else
      fresh.RenderTo(in.data(), want.data(), n, freshState);
    for (int32_t i = 0; i < n; ++i)
      ASSERT_EQ(to[static_cast<size_t>(i)], want[static_cast<size_t>(i)]);
  }
}

TEST(VoiceOutputStage, VelocityTermAndGainLimits) {
  struct Case {
    float velocity, sensitivity, db;
  } terms[] = {
      {0.5f, 0.0f, -12.0f}, {0.5f, 1.0f, -12.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, -24.0f}};
  for (const Case& c : terms) EXPECT_FLOAT_EQ(VelocityTermDb(c.velocity, c.sensitivity), c.db);
  EXPECT_EQ(OutputGain(-96.0f, 0.0f), 0.0f);
  EXPECT_EQ(OutputGain(-200.0f, 24.0f), 0.0f);
  EXPECT_EQ(OutputGain(6.0f, 0.0f), 1.0f);  // held at 1
  EXPECT_NEAR(OutputGain(-6.0f, -12.0f), std::pow(10.0, -18.0 / 20), 1e-7);
}

// Stereo and mono stages against the law: a volume ramp that ends inside the block, a blend
// ramp, and a fade; the output adds onto what the buffers hold.
TEST(VoiceOutputStage, AddsTheVoiceWithGainEnvelopeBlendAndFade) {
  const int32_t n = 64;
  const auto left = Signal(n, 0.2f, 0.0f), right = Signal(n, 0.3f, 1.0f),
             fund = Signal(n, 0.05f, 0.0f), env = Signal(n, 0.01f, 0.5f);
  for (const int channels : {1, 2}) {
    VoiceOutputState v;
    v.velocity = 1.0f;
    v.velocitySensitivity = 0.5f;  // -6 dB
    v.volume.SetTarget(-10.0f, 0);
    v.volume.SetTarget(-30.0f, 40);  // ends inside the block
    v.blend.SetTarget(0.25f, 0);
    v.blend.SetTarget(0.75f, 64);
    v.fadeLevel = 1.0f;
    const float decrement = 1.0f / 4410.0f;
    std::vector<float> o1(n, 0.5f), o2(n, -0.5f);
    if (channels == 2)
      OutputStereo(n, left.data(), right.data(), fund.data(), env.data(), o1.data(), o2.data(), v,
                   decrement);
    else
      OutputMono(n, left.data(), fund.data(), env.data(), o1.data(), v, decrement);
    const double g0 = std::pow(10.0, -16.0 / 20), g1 = std::pow(10.0, -36.0 / 20);
    for (int32_t i = 0; i < n; ++i) {
      const size_t s = static_cast<size_t>(i);
      const double gain = g0 + (g1 - g0) * i / n;
      const double fade = 1.0 - double(i) / 4410;
      const double d = 0.25 + 0.5 * i / 64;
      const double factor = gain * env[s] * fade;
      EXPECT_NEAR(o1[s], 0.5 + (d * fund[s] + left[s]) * factor, 1e-6) << i;
      if (channels == 2) {
        EXPECT_NEAR(o2[s], -0.5 + (d * fund[s] + right[s]) * factor, 1e-6) << i;
      }
    }
    if (channels == 1) {
      EXPECT_EQ(o2[0], -0.5f);
    }
    EXPECT_NEAR(v.fadeLevel, 1.0 - 64.0 / 4410, 1e-7);
    EXPECT_EQ(v.volume.value, -30.0f);
    EXPECT_EQ(v.blend.value, 0.75f);
  }
}

TEST(VoiceOutputStage, SilenceAtMinus96FadeToZeroAndNoFadeFactorWhenNotFading) {
  const int32_t n = 64;
  const auto s = Signal(n, 0.2f, 0.0f);
  const std::vector<float> env(n, 1.0f), fund(n, 0.0f);
  VoiceOutputState quiet;
  quiet.volume.SetTarget(-96.0f, 0);
  std::vector<float> out(n, 0.0f);
  OutputMono(n, s.data(), fund.data(), env.data(), out.data(), quiet, 0.0f);
  for (float x : out) EXPECT_EQ(x, 0.0f);

  // Volume 0 dB, velocity 1 at full sensitivity: gain exactly 1, and no fade factor at all.
  VoiceOutputState full;
  full.velocity = 1.0f;
  full.velocitySensitivity = 1.0f;
  OutputMono(n, s.data(), fund.data(), env.data(), out.data(), full, 0.5f);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], s[static_cast<size_t>(i)]);
  EXPECT_TRUE(std::isinf(full.fadeLevel));

  // A stolen voice at 44.1 kHz: 1/4410 per sample, gone after 4410 samples of sub-blocks.
  VoiceOutputState stolen;
  stolen.fadeLevel = 1.0f;
  int32_t done = 0;
  while (done < 4410) {
    const int32_t k = std::min(64, 4410 - done);
    OutputMono(k, s.data(), fund.data(), env.data(), out.data(), stolen, 1.0f / 4410.0f);
    if (done == 0) {
      EXPECT_NEAR(stolen.fadeLevel, 1.0 - 64.0 / 4410, 1e-7);
    }
    done += k;
  }
  EXPECT_NEAR(stolen.fadeLevel, 0.0f, 1e-5);
}
