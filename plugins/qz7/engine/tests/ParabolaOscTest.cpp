// The parabola oscillator: its values, Tick, and all eight render operations against the
// frame-by-frame rule (bit for bit on the FM roads, within rounding on the piece roads).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GeneratorReference.h"
#include "qz7/engine/oscillators/ParabolaOsc.h"

using VEXA_QXR_Lumora::ParabolaOsc;
using namespace qz7test;

namespace {

// The triangle core from the shape, a phase on a break going below (`above` false) or above.
float Triangle(float s, float p, bool above) {
  const float a = s / 2.0f;
  const float k1 = a == 0.0f ? 1.0f : 1.0f / a;
  const float c1 = -1.0f - (1.0f - a) * k1;
  const float k2 = -2.0f / (1.0f - 2.0f * a);
  const float c2 = 1.0f - k2 * a;
  if (above ? p < a : p <= a) return k1 * p;
  if (above ? p < 1.0f - a : p <= 1.0f - a) return k2 * p + c2;
  return k1 * p + c1;
}

float Parabola(float s, float p, bool above) {
  const float t = Triangle(s, p, above);
  return t >= 0.0f ? t * (2.0f - t) : t * (2.0f + t);
}

struct Case {
  float shape, rate, frequency;
  int frames;
  std::vector<int> resets;
  float depth;
};

}  // namespace

TEST(QZ7ParabolaOsc, ValuesOnTheShape) {
  ParabolaOsc osc;
  const struct {
    float shape, phase, value;
  } rows[] = {{0.5f, 0.25f, 1.0f}, {0.5f, 0.75f, -1.0f}, {0.5f, 0.125f, 0.75f},
              {0.5f, 0.0f, 0.0f},  {0.2f, 0.1f, 1.0f},   {0.2f, 0.9f, -1.0f}};
  for (const auto& r : rows) {
    osc.SetShape(r.shape);
    EXPECT_EQ(osc.Wave(r.phase), r.value) << r.shape << " " << r.phase;
    osc.SetPhase(r.phase);
    float out = 9.0f;
    osc.Render(&out, nullptr, 1);
    EXPECT_EQ(out, r.value) << r.shape << " " << r.phase;
  }

  // Tick advances first: 0.9 + 0.2 wraps to 0.1, V(0.1) = 0.64 at shape 0.5.
  osc.SetShape(0.5f);
  osc.SetSampleRate(10.0f);
  osc.SetFrequency(2.0f);
  osc.SetPhase(0.9f);
  EXPECT_NEAR(osc.Tick(), 0.64f, 1e-5f);
  EXPECT_NEAR(osc.GetPhase(), 0.1f, 1e-6f);
}

// Degenerate shapes: a phase on the break goes to the piece above on the piece roads and to
// the piece below frame by frame.
TEST(QZ7ParabolaOsc, DegenerateShapesOnTheirBreak) {
  const struct {
    float shape, phase, pieceRoad, frameRoad;
  } rows[] = {{0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.5f, -1.0f, 1.0f}};
  for (const auto& r : rows) {
    ParabolaOsc osc;
    osc.SetShape(r.shape);
    osc.SetSampleRate(48000.0f);
    osc.SetFrequency(750.0f);
    const float fm = 0.0f;
    float out = 9.0f;
    osc.SetPhase(r.phase);
    osc.Render(&out, nullptr, 1);
    EXPECT_EQ(out, r.pieceRoad) << r.shape;
    osc.SetPhase(r.phase);
    osc.RenderFM(&out, nullptr, 1, &fm, 0.0f);
    EXPECT_EQ(out, r.frameRoad) << r.shape;
  }
}

TEST(QZ7ParabolaOsc, EveryRenderFollowsTheFrameRule) {
  const Case cases[] = {
      {0.5f, 48000.0f, 750.0f, 700, {}, 0.0f},
      {0.3f, 48000.0f, 750.0f, 700, {0, 5, 100, 101, 333}, 0.7f},
      {0.0f, 48000.0f, 1500.0f, 500, {17, 40}, 1.5f},
      {1.0f, 48000.0f, 375.0f, 600, {250}, 0.5f},
      {0.8f, 44100.0f, 1234.5f, 900, {3, 600}, 2.5f},
      {0.5f, 44100.0f, 441.0f, 1000, {999}, 1.0f},
      {0.6f, 44100.0f, 30000.0f, 300, {}, 0.2f},
  };
  for (const Case& c : cases) {
    const int n = c.frames;
    std::vector<uint8_t> reset(static_cast<size_t>(n), 0);
    for (int r : c.resets) reset[size_t(r)] = 1;
    std::vector<float> fm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) fm[size_t(i)] = std::sin(0.05f * float(i));
    for (int variant = 0; variant < 8; ++variant) {
      const std::string what = std::string(VariantName(variant)) + " shape " +
                               std::to_string(c.shape) + " at " + std::to_string(c.frequency);
      ParabolaOsc osc;
      osc.SetSampleRate(c.rate);
      osc.SetFrequency(c.frequency);
      osc.SetShape(c.shape);
      osc.SetPhase(0.3f);
      const float inc = osc.GetPhaseIncrement();
      const bool frames = variant & kFM;
      const Block ref = Reference([&](float p) { return Parabola(c.shape, p, !frames); }, 0.3f, inc,
                                  n, variant, fm, c.depth, reset, false);
      const Block got = Call(osc, n, variant, fm, c.depth, reset);
      if (frames)
        ExpectSame(ref, got, what);
      else
        ExpectClose(ref, got, 1e-4f, what);
    }
  }
}

// The frame roads carry nothing but the phase from block to block: any split gives the same
// samples; backwards FM wraps below 0 without a flag. n = 0 changes nothing.
TEST(QZ7ParabolaOsc, SplitBlocksAndEmptyBlocks) {
  const int n = 600;
  std::vector<float> fm(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) fm[size_t(i)] = std::sin(0.02f * float(i));
  std::vector<uint8_t> reset(static_cast<size_t>(n), 0);
  reset[77] = reset[400] = 1;
  const int variant = kFM | kReset | kSync;
  ParabolaOsc whole, split;
  for (ParabolaOsc* o : {&whole, &split}) {
    o->SetSampleRate(44100.0f);
    o->SetFrequency(523.25f);
    o->SetShape(0.35f);
  }
  const Block one = Call(whole, n, variant, fm, 3.0f, reset);
  const Block parts =
      CallSplit(split, n, variant, fm, 3.0f, reset, [](int size) { return size * 3 + 1; });
  ExpectSame(one, parts, "split");

  // Depth 3 drives the increment below zero: the phase passes 0 backwards, wrapping to just
  // below 1 without a flag.
  const Block ref = Reference([](float p) { return Parabola(0.35f, p, false); }, 0.0f,
                              whole.GetPhaseIncrement(), n, variant, fm, 3.0f, reset, false);
  ExpectSame(ref, one, "whole");
  bool backwards = false;
  for (float p : ref.advanced) backwards |= p < 0.0f;
  EXPECT_TRUE(backwards);

  for (int v = 0; v < 8; ++v) {
    ParabolaOsc osc;
    osc.SetPhase(0.4f);
    const Block b = Call(osc, 0, v, fm, 1.0f, reset);
    EXPECT_EQ(b.phase, 0.4f) << VariantName(v);
  }
}
