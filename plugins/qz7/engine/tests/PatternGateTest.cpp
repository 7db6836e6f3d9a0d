// The pattern gate's stage lengths, gain shape, floor, pattern bits and placement on the song
// position; the onsets of gated noise are checked with aubioonset in voice_oracle_test.py.
#include <gtest/gtest.h>

#include <vector>

#include "qz7/engine/voice/PatternGate.h"

using namespace VEXA_QXR_Lumora;

namespace {

TempoInfo Tempo(double bpm, double rate, double samplePosition = 0.0) {
  TempoInfo t;
  t.sampleRate = rate;
  t.samplePeriod = 1.0 / rate;
  t.secondsPerBeat = 60.0 / bpm;
  t.secondsPerBar = 4.0 * t.secondsPerBeat;
  t.beatsPerSample = 1.0 / (t.secondsPerBeat * rate);
  t.samplePosition = samplePosition;
  return t;
}

PatternGate Gate(float depth, uint32_t pattern = 0xFFFF, float swing = 0.0f) {
  PatternGate g;
  g.SetSampleRate(48000.0f);
  g.SetEnabled(true);
  g.SetDepth(depth);
  g.SetPattern(pattern);
  g.SetSwing(swing);
  g.SetSpeed(12, Tempo(120.0, 48000.0));  // a quarter note
  return g;
}

std::vector<float> Ones(int32_t n) { return std::vector<float>(static_cast<size_t>(n), 1.0f); }

void RenderBlocks(PatternGate& g, std::vector<float>& x, int32_t block) {
  const auto n = static_cast<int32_t>(x.size());
  for (int32_t p = 0; p < n; p += block) g.RenderMono(std::min(block, n - p), p, x.data(), 0);
}

}  // namespace

TEST(PatternGateLengths, StagesOfTheStepWithLimitsAndSwing) {
  struct Case {
    float attack, sustain, decay, swing;
    PatternGate::Lengths longStep, shortStep;
  } cases[] = {
      {0.25f, 0.5f, 0.25f, 0.0f, {24000, 6000, 12000, 6000, 0}, {24000, 6000, 12000, 6000, 0}},
      {0.6f, 0.6f, 0.3f, 0.0f, {24000, 14400, 9600, 0, 0}, {24000, 14400, 9600, 0, 0}},
      {0.1f, 0.2f, 0.3f, 60.0f, {28800, 2880, 5760, 8640, 11520}, {19200, 1920, 3840, 5760, 7680}},
  };
  for (const Case& c : cases) {
    PatternGate g = Gate(1.0f, 1, c.swing);
    g.SetAttack(c.attack);
    g.SetSustain(c.sustain);
    g.SetDecay(c.decay);
    EXPECT_EQ(g.StepSamples(), 24000);
    for (const auto& [got, want] :
         {std::pair{g.LongLengths(), c.longStep}, std::pair{g.ShortLengths(), c.shortStep}}) {
      EXPECT_EQ(got.step, want.step) << c.attack << " " << c.swing;
      EXPECT_EQ(got.attack, want.attack) << c.attack << " " << c.swing;
      EXPECT_EQ(got.sustain, want.sustain) << c.attack << " " << c.swing;
      EXPECT_EQ(got.decay, want.decay) << c.attack << " " << c.swing;
      EXPECT_EQ(got.rest, want.rest) << c.attack << " " << c.swing;
    }
  }
}

// Depth 1 with a quarter of each stage: the gain climbs linearly to 1, holds, falls linearly to
// 0 and rests at exactly 0; a clear pattern bit gives a step of exact zeros.
TEST(PatternGateShape, GainShapeRestsAndOffStepsAtTheFloor) {
  PatternGate g = Gate(1.0f, 0b01);
  g.SetSustain(0.25f);
  std::vector<float> x = Ones(48000);
  RenderBlocks(g, x, 100);
  for (int32_t i = 0; i < 48000; ++i) {
    const double want = i < 6000    ? i / 6000.0
                        : i < 12000 ? 1.0
                        : i < 18000 ? 1.0 - (i - 12000) / 6000.0
                                    : 0.0;
    if (i >= 18000) {
      ASSERT_EQ(x[static_cast<size_t>(i)], 0.0f) << i;
    } else {
      ASSERT_NEAR(x[static_cast<size_t>(i)], want, 1e-4) << i;
    }
  }
  EXPECT_EQ(g.GetPatternStep(), 2);
}

// Depth 0.5 with no pattern bits: every step is an off step at the floor; depth 0 changes
// nothing, from the first step on.
TEST(PatternGateShape, FloorLevelsOfOffStepsAndNoDepth) {
  PatternGate off = Gate(0.5f, 0);
  std::vector<float> x = Ones(50000);
  RenderBlocks(off, x, 64);
  for (float v : x) ASSERT_EQ(v, 0.5f);

  PatternGate none = Gate(0.0f);
  std::vector<float> y = Ones(50000);
  RenderBlocks(none, y, 64);
  for (float v : y) ASSERT_EQ(v, 1.0f);
}

// Both channels silent: the buffers stay as they are and the state moves as a rendered gate's.
TEST(PatternGateRender, SilentChannelsOnlyAdvance) {
  PatternGate a = Gate(0.7f, 0b1011), b = Gate(0.7f, 0b1011);
  std::vector<float> l = Ones(30000), r = Ones(30000), m = Ones(30000);
  float* ch[2] = {l.data(), r.data()};
  const uint8_t silent[2] = {1, 1};
  a.RenderStereo(30000, 0, ch, silent);
  b.RenderMono(30000, 0, m.data(), 0);
  EXPECT_EQ(l, Ones(30000));
  EXPECT_EQ(r, Ones(30000));
  EXPECT_EQ(a.GetStage(), b.GetStage());
  EXPECT_EQ(a.GetSamplesIntoStage(), b.GetSamplesIntoStage());
  EXPECT_EQ(a.GetPatternStep(), b.GetPatternStep());
  EXPECT_EQ(a.GetLevel(), b.GetLevel());
  // One side sounding: both sides get the gain.
  const uint8_t half[2] = {0, 1};
  PatternGate c = Gate(0.7f, 0b1011);
  c.RenderStereo(30000, 0, ch, half);
  EXPECT_EQ(l, m);
  EXPECT_EQ(r, m);
}

// Enabled before any resynchronisation (no step lengths): bypassed, and the call returns.
TEST(PatternGateRender, WithoutStepLengthsTheGateIsBypassed) {
  PatternGate g;
  g.SetEnabled(true);
  g.SetSampleRate(48000.0f);
  std::vector<float> x = Ones(1000);
  g.RenderMono(1000, 0, x.data(), 0);
  g.Advance(1000);
  EXPECT_EQ(x, Ones(1000));
  EXPECT_EQ(g.StepSamples(), 0);
  // A disabled gate ignores the tempo; enabled, it resynchronises.
  PatternGate d;
  d.Resync(Tempo(120.0, 1.0));
  EXPECT_EQ(d.StepSamples(), 0);
}

// Rendering from the song's start to a position leaves the gate where Resync puts it there,
// with and without swing, across pattern steps whose bits are set and clear.
TEST(PatternGateResync, WalkingAndPlacingAgree) {
  for (const float swing : {0.0f, 60.0f, -30.0f}) {
    for (const int32_t position : {0, 3000, 6000, 17999, 30000, 47999, 48000, 61234, 100000}) {
      PatternGate walked = Gate(1.0f, 0b0111, swing), placed = Gate(1.0f, 0b0111, swing);
      walked.SetAttack(0.1f);
      placed.SetAttack(0.1f);
      walked.Advance(position);
      placed.Resync(Tempo(120.0, 48000.0, position));
      SCOPED_TRACE(testing::Message() << "swing " << swing << " at " << position);
      EXPECT_EQ(walked.GetPatternStep(), placed.GetPatternStep());
      EXPECT_EQ(walked.InLongPhase(), placed.InLongPhase());
      EXPECT_EQ(walked.GetStage(), placed.GetStage());
      EXPECT_EQ(walked.GetSamplesIntoStage(), placed.GetSamplesIntoStage());
    }
  }
}
