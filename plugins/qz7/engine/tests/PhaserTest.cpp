// The phaser: width polynomial, tail, dry and all-pass ends of the mix, and the swept
// left/right chains against a double-precision model of the lattice all-passes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectTestBlock.h"
#include "qz7/engine/filters/PhaserModule.h"

using namespace VEXA_QXR_Lumora;

namespace {

using Block = qz7_test::TestBlock;
using qz7_test::Noise;

// The two-multiplier lattice all-pass in double precision (its transfer function is
// (k2 + k1 (1 + k2) z^-1 + z^-2) / (1 + k1 (1 + k2) z^-1 + k2 z^-2); a swept lattice is not a
// swept direct form, so the model keeps the lattice's states).
struct AllpassModel {
  double s0 = 0, s1 = 0;
  double Tick(double x, double k1, double k2) {
    const double u = x - k2 * s1;
    const double d = u - k1 * s0;
    const double old1 = s1;
    s1 = d * k1 + s0;
    s0 = d;
    return u * k2 + old1;
  }
};

void Make(PhaserModule& p, float rate, float width, float depth, float mix) {
  p.SetSampleRate(rate);
  p.SetRate(0.7f);
  p.SetWidth(width, 0);
  p.SetDepth(depth, 0);
  p.SetMix(mix, 0);
  p.SetEnabled(true);
  p.Allocate();
}

}  // namespace

TEST(Phaser, WidthPolynomialAndTail) {
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    PhaserModule p;
    p.SetSampleRate(rate);
    EXPECT_EQ(p.TailLength(), static_cast<int32_t>(rate / 10.0f));
    for (float w : {0.0f, 0.25f, 0.5f, 1.0f}) {
      const double x = 2.0 * M_PI * 1000.0 * (1.0 + 5.0 * w) / rate;
      EXPECT_NEAR(p.WidthK2(w), 0.9806345 - 0.8294114 * x + 0.13624564 * x * x, 2e-6)
          << rate << " " << w;
    }
    EXPECT_NEAR(p.HighAngleFactor(), 2.0 * M_PI * 6000.0 / rate, 1e-6);
    EXPECT_NEAR(p.LowAngleFactor(), 2.0 * M_PI * 1000.0 / rate, 1e-6);
  }
  PhaserModule p;
  p.SetSampleRate(44100.0f);
  EXPECT_EQ(p.TailLength(), 4410);
}

TEST(Phaser, MixEndsDryAndAllpass) {
  const std::vector<float> x = Noise(512, 7);
  {  // mix 0: the dry signal, bit for bit
    PhaserModule p;
    Make(p, 48000.0f, 0.3f, 0.8f, 0.0f);
    Block b(x, x);
    p.RenderStereo(b.Get());
    EXPECT_EQ(b.left, x);
    EXPECT_EQ(b.right, x);
  }
  {  // mix 1, depth 0: a standing all-pass pair passes an impulse's energy unchanged
    std::vector<float> impulse(8192, 0.0f);
    impulse[0] = 1.0f;
    for (float w : {0.0f, 0.5f, 1.0f}) {
      PhaserModule p;
      Make(p, 48000.0f, w, 0.0f, 1.0f);
      Block b(impulse, impulse);
      p.RenderMono(b.Get());
      double energy = 0.0;
      for (float y : b.left) energy += static_cast<double>(y) * y;
      EXPECT_NEAR(energy, 1.0, 1e-4) << w;
      // Standing still, the lattice pair is the direct-form transfer function of its angles.
      const double x = 2.0 * M_PI * 1000.0 * (1.0 + 5.0 * w) / 48000.0;
      const double k2 = 0.9806345 - 0.8294114 * x + 0.13624564 * x * x;
      double worst = 0.0;
      std::vector<double> a = {impulse.begin(), impulse.end()};
      for (double f : {6000.0, 1000.0}) {
        const double a1 = -std::cos(2.0 * M_PI * f / 48000.0) * (1.0 + k2);
        std::vector<double> y(a.size());
        for (size_t i = 0; i < a.size(); ++i) {
          const auto at = [&](const std::vector<double>& v, size_t k) {
            return i >= k ? v[i - k] : 0.0;
          };
          y[i] = k2 * a[i] + a1 * at(a, 1) + at(a, 2) - a1 * at(y, 1) - k2 * at(y, 2);
        }
        a = y;
      }
      for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b.left[i]));
      EXPECT_LT(worst, 1e-5) << w;
      EXPECT_EQ(b.right, impulse);  // mono leaves the right channel
    }
  }
}

TEST(Phaser, SweptChainsFollowTheModel) {
  struct Case {
    float width, depth, mix;
  };
  for (const Case c : {Case{0.0f, 1.0f, 0.5f}, Case{0.6f, 0.4f, 0.8f}, Case{1.0f, 0.7f, 1.0f}}) {
    const float rate = 44100.0f;
    PhaserModule p;
    Make(p, rate, c.width, c.depth, c.mix);
    SineOsc lfo;
    lfo.SetSampleRate(rate);
    lfo.SetFrequency(0.7f);
    const std::vector<float> xl = Noise(3000, 3), xr = Noise(3000, 11);
    std::vector<float> v(xl.size());
    lfo.Render(v.data(), nullptr, static_cast<int32_t>(v.size()));
    Block b(xl, xr);
    // Two blocks, so the states carry over.
    EffectBlock e = b.Get();
    e.n = 1000;
    p.RenderStereo(e);
    e.offset = 1000;
    e.n = 2000;
    p.RenderStereo(e);  // the LFO and states carry on
    const double x = 2.0 * M_PI * 1000.0 * (1.0 + 5.0 * c.width) / rate;
    const double k2 = 0.9806345 - 0.8294114 * x + 0.13624564 * x * x;
    const double hi = 2.0 * M_PI * 6000.0 / rate, lo = 2.0 * M_PI * 1000.0 / rate;
    const double m = c.mix, wet = 2 * m - m * m, dry = 1 - m * m;
    AllpassModel a, bb, cc, dd;
    double worst = 0.0;
    for (size_t i = 0; i < xl.size(); ++i) {
      const double h = 1.0 - c.depth + c.depth * v[i];
      const double hr = 1.0 - c.depth - c.depth * v[i];
      const double yl =
          bb.Tick(a.Tick(xl[i], -std::cos(h * hi), k2), -std::cos(h * lo), k2) * wet + xl[i] * dry;
      const double yr =
          dd.Tick(cc.Tick(xr[i], -std::cos(hr * hi), k2), -std::cos(hr * lo), k2) * wet +
          xr[i] * dry;
      worst = std::max({worst, std::fabs(yl - b.left[i]), std::fabs(yr - b.right[i])});
    }
    EXPECT_LT(worst, 2e-4) << c.width << " " << c.depth << " " << c.mix;
  }
}

TEST(Phaser, SwitchingOffClearsAndTailEnds) {
  PhaserModule p;
  Make(p, 44100.0f, 0.5f, 0.5f, 0.5f);
  std::vector<float> x = Noise(256, 5);
  Block b(x, x);
  p.RenderStereo(b.Get());
  bool any = false;
  for (float s : p.States()) any = any || s != 0.0f;
  EXPECT_TRUE(any);
  p.SetEnabled(false);
  for (float s : p.States()) EXPECT_EQ(s, 0.0f);
  // Silent input: rendered for the 4410-sample tail, then cleared once.
  p.SetEnabled(true);
  p.RenderStereo(b.Get());
  std::vector<float> zero(441, 0.0f);
  Block s(zero, zero);
  s.silent[0] = s.silent[1] = 1;
  int rendered = 0;
  for (int i = 0; i < 12; ++i) {
    s.silent[0] = s.silent[1] = 1;
    p.RenderStereo(s.Get());
    rendered += s.silent[0] == 0 ? 1 : 0;
  }
  EXPECT_EQ(rendered, 10);  // blocks starting at 0 .. 3969 silent samples still render
  for (float st : p.States()) EXPECT_EQ(st, 0.0f);
}
