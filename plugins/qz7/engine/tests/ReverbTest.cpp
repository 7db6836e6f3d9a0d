// The reverb: line lengths, loop gain and tail from the time, chunked blocks and oversized
// blocks, spread and mix, clearing and the mono-in variant.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectTestBlock.h"
#include "qz7/engine/filters/ReverbModule.h"

using namespace VEXA_QXR_Lumora;

namespace {

using Block = qz7_test::TestBlock;
using qz7_test::Noise;

void Make(ReverbModule& r, float rate, int32_t blockSize, float mix, float spread) {
  r.SetSampleRate(rate);
  r.SetBlockSize(blockSize);
  r.Allocate();
  r.SetTime(1500.0f, 0);
  r.SetCutFreq(5000.0f, 0);
  r.SetMix(mix, 0);
  r.SetSpread(spread, 0);
  r.SetEnabled(true);
}

}  // namespace

TEST(Reverb, LinesAtTheSampleRate) {
  struct Case {
    float rate;
    float depth;
  };
  for (const Case c : {Case{44100.0f, 64.0f}, Case{48000.0f, 70.0f}, Case{96000.0f, 140.0f}}) {
    ReverbModule r;
    r.SetSampleRate(c.rate);
    r.Allocate();
    EXPECT_EQ(r.ModulationDepth(), c.depth) << c.rate;
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < ReverbModule::kLines; ++i) {
        const auto& table = side == 0 ? ReverbModule::kLeftLengths : ReverbModule::kRightLengths;
        const int32_t base = static_cast<int32_t>(c.rate / 44100.0 * table[static_cast<size_t>(i)]);
        EXPECT_EQ(r.BaseLength(side, i), base);
        EXPECT_EQ(r.Line(side, i).Length(),
                  i < 6 ? base + static_cast<int32_t>(c.depth) + 5 : base);
      }
  }
  ReverbModule r;
  r.SetSampleRate(48000.0f);
  r.Allocate();
  EXPECT_EQ(r.Line(0, 4).Length(), 3757 + 75);
  EXPECT_EQ(r.ShortestLength(), static_cast<int32_t>(48000.0 / 44100.0 * 158));
  // Right line 4 with its modulation room: clearing reaches every slot.
  EXPECT_EQ(r.LongestLength(), static_cast<int32_t>(48000.0 / 44100.0 * 3453) + 75);
}

TEST(Reverb, LoopGainAndTailFollowTheTime) {
  struct Case {
    float ms;
    float gain;
    int32_t tail;
  };
  ReverbModule r;
  r.SetSampleRate(44100.0f);
  for (const Case c : {Case{1000.0f, 0.52769f, 132300}, Case{60000.0f, 0.98940f, 7938000},
                       Case{100.0f, 0.01f, 66150}, Case{400.0f, 0.20228f, 66150}}) {
    r.SetTime(c.ms, 0);
    EXPECT_NEAR(r.LoopGain(), c.gain, 2e-5) << c.ms;
    EXPECT_EQ(r.TailLength(), c.tail) << c.ms;
  }
  // A ramped time reaches its gain when the ramp has run through rendered blocks.
  r.Allocate();
  r.SetEnabled(true);
  r.SetTime(2000.0f, 300);
  Block b(Noise(512, 1), Noise(512, 2));
  r.RenderStereo(b.Get());
  EXPECT_NEAR(r.LoopGain(), std::pow(10.0, -0.27761904895305634 / 2.0), 1e-6);
  EXPECT_EQ(r.TailLength(), 264600);
}

TEST(Reverb, OversizedBlocksRunInParts) {
  // Twice the block size in one call: the same output as two calls, inside the work buffers.
  for (const bool mono : {false, true}) {
    ReverbModule one, two;
    Make(one, 48000.0f, 64, 0.6f, 0.3f);
    Make(two, 48000.0f, 64, 0.6f, 0.3f);
    one.SetMix(0.2f, 100);  // a ramp across the part boundary
    two.SetMix(0.2f, 100);
    const std::vector<float> l = Noise(128, 5), rr = Noise(128, 6);
    Block whole(l, rr);
    mono ? one.RenderMono(whole.Get()) : one.RenderStereo(whole.Get());
    Block a({l.begin(), l.begin() + 64}, {rr.begin(), rr.begin() + 64});
    Block b({l.begin() + 64, l.end()}, {rr.begin() + 64, rr.end()});
    mono ? two.RenderMono(a.Get()) : two.RenderStereo(a.Get());
    mono ? two.RenderMono(b.Get()) : two.RenderStereo(b.Get());
    for (size_t i = 0; i < 64; ++i) {
      EXPECT_EQ(whole.left[i], a.left[i]) << i;
      EXPECT_EQ(whole.right[i], a.right[i]) << i;
      EXPECT_EQ(whole.left[64 + i], b.left[i]) << i;
      EXPECT_EQ(whole.right[64 + i], b.right[i]) << i;
    }
  }
}

TEST(Reverb, SpreadMixAndMonoIn) {
  const std::vector<float> l = Noise(4000, 8), rr = Noise(4000, 9);
  {  // mix 0: dry, bit for bit
    ReverbModule r;
    Make(r, 44100.0f, 4000, 0.0f, 1.0f);
    Block b(l, rr);
    r.RenderStereo(b.Get());
    EXPECT_EQ(b.left, l);
    EXPECT_EQ(b.right, rr);
  }
  {  // spread 0: both outputs carry the average of the wet sides
    ReverbModule r;
    Make(r, 44100.0f, 4000, 1.0f, 0.0f);
    Block b(l, rr);
    r.RenderStereo(b.Get());
    EXPECT_EQ(b.left, b.right);
  }
  {  // spread 1 keeps the sides apart; mono-in is stereo-in with the left input on both sides
    ReverbModule s, m;
    Make(s, 44100.0f, 4000, 0.7f, 1.0f);
    Make(m, 44100.0f, 4000, 0.7f, 1.0f);
    Block bs(l, l), bm(l, rr);
    s.RenderStereo(bs.Get());
    m.RenderMono(bm.Get());
    EXPECT_EQ(bs.left, bm.left);
    EXPECT_EQ(bs.right, bm.right);
    EXPECT_NE(bs.left, bs.right);  // the right lines differ by a sample
  }
  {  // mix 1: wet only, an eighth of the wet sides; all finite and decaying after the input
    ReverbModule r;
    Make(r, 44100.0f, 4410, 1.0f, 1.0f);
    Block b(l, rr);
    r.RenderStereo(b.Get());
    std::vector<float> zero(4410, 0.0f);
    double early = 0.0, late = 0.0;
    for (int k = 0; k < 60; ++k) {
      Block z(zero, zero);
      r.RenderStereo(z.Get());
      for (float y : z.left) {
        ASSERT_TRUE(std::isfinite(y));
        (k < 5 ? early : late) += k < 5 || k >= 55 ? static_cast<double>(y) * y : 0.0;
      }
    }
    EXPECT_GT(early, 0.0);
    EXPECT_LT(late, early * 1e-4);  // 1.5 s: far down after five seconds
  }
  {  // a disabled mono-in reverb duplicates the left channel
    ReverbModule r;
    Make(r, 44100.0f, 4000, 0.5f, 0.5f);
    r.SetEnabled(false);
    Block b(l, rr);
    r.RenderMono(b.Get());
    EXPECT_EQ(b.right, l);
  }
}

TEST(Reverb, ClearingAndDampingReset) {
  ReverbModule r;
  Make(r, 44100.0f, 512, 1.0f, 1.0f);
  Block b(Noise(512, 3), Noise(512, 4));
  r.RenderStereo(b.Get());
  r.SetEnabled(false);
  EXPECT_EQ(r.Housekeeping().pendingClear, r.LongestLength());
  r.SetEnabled(true);
  std::vector<float> zero(512, 0.0f);
  Block z(zero, zero);
  r.RenderStereo(z.Get());  // the clear of 3453 + 69 slots fits one slice
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < ReverbModule::kLines; ++i)
      for (int32_t k = 0; k < r.Line(side, i).Length(); ++k)
        ASSERT_EQ(r.Line(side, i).Data()[k], 0.0f) << side << " " << i;
  // A sample-rate change puts the damping back to the top: a flat section at the Nyquist angle.
  r.SetSampleRate(48000.0f);
  EXPECT_NEAR(r.Damping().k,
              (1.0 - std::sqrt(2.0) * std::tan((M_PI - 3.138451) / 2)) /
                  (1.0 + std::sqrt(2.0) * std::tan((M_PI - 3.138451) / 2)),
              1e-5);
}
