// The modulation routings' sources and shapers, the lag smoother and the pitch quantizer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qz7/engine/filters/ModulationSource.h"
#include "qz7/engine/oscillators/TempoClocks.h"

using namespace VEXA_QXR_Lumora;

namespace {

struct Fixture {
  ModulationVoice voice;
  ModulationMidi midi;
  ModulatorValues mods;
  TransformWindow transform;
  Quantizer quantizer;
  LagFilter lag;
  TempoClock clock;
  float lagState = 0.0f;
  float held = ModulationSource::kNothingHeld;

  Fixture() {
    voice = {0.3f, 0.6f, 127.0f, 64};
    midi.pitchBend = 0.45f;
    midi.channelPressure = 0.2f;
    midi.keyPressure[64] = 0.9f;
    midi.controllers[1] = 0.25f;
    midi.controllers[74] = 0.8f;
    mods.random = 0.125f;
    mods.lfo = {0.3f, -0.5f, 0.1f, 0.2f, -1.0f, 1.0f};
    mods.envelope = {0.4f, 0.5f, 0.6f, 0.7f};
    mods.ramp = {0.11f, 0.12f, 0.13f, 0.14f, 0.15f, 0.16f, 0.17f, 0.18f};
    mods.pattern = 0.75f;
    mods.follower = 0.05f;
  }
  float Eval(int32_t source, int32_t shaper, int32_t shaperController = 1) {
    ModulationSlot slot;
    slot.SetSource(source);
    slot.SetShaper(shaper);
    slot.SetShaperController(shaperController);
    slot.sourceController = 74;
    return ModulationSource::Evaluate(slot, voice, midi, mods, transform, quantizer, lag, lagState,
                                      clock, held);
  }
};

}  // namespace

TEST(ModulationSource, SourcesAndScalingShapers) {
  Fixture f;
  struct Case {
    int32_t source, shaper;
    float expected;
  };
  for (const Case c : {Case{-1, -1, 0.0f},        Case{-1, 28, 0.0f},         Case{-1, 0, 0.0f},
                       Case{0, -1, 0.3f},         Case{1, -1, 0.6f},          Case{2, -1, 1.0f},
                       Case{3, -1, 0.45f},        Case{4, -1, 0.8f},          Case{5, -1, 0.9f},
                       Case{6, -1, 0.2f},         Case{7, -1, 0.125f},        Case{8, -1, 0.3f},
                       Case{13, -1, 1.0f},        Case{14, -1, 0.4f},         Case{17, -1, 0.7f},
                       Case{18, -1, 0.11f},       Case{25, -1, 0.18f},        Case{26, -1, 0.75f},
                       Case{27, -1, 0.05f},       Case{28, -1, 1.0f},         Case{8, 28, -0.3f},
                       Case{0, 28, 0.7f},         Case{9, 0, -0.15f},  // LFO 2 scaled by velocity
                       Case{14, 4, 0.4f * 0.25f},  // the shaper reads its own controller (1)
                       Case{14, 33, 0.4f},        Case{26, 27, 0.75f * 0.05f}}) {
    EXPECT_NEAR(f.Eval(c.source, c.shaper), c.expected, 1e-6) << c.source << " " << c.shaper;
  }
  // A controller number outside 0..127 reads 0.
  EXPECT_EQ(f.Eval(14, 4, 300), 0.0f);
}

TEST(ModulationSource, TransformWindowAndStep) {
  Fixture f;
  struct Case {
    float lo, hi;
    int32_t source;
    float lfo, expected;
  };
  // Unipolar window -0.5..0.5 is 0.25..0.75; an LFO is moved to 0..1 and back.
  for (const Case c :
       {Case{-1, 1, 8, -1.0f, -1.0f}, Case{-1, 1, 8, 0.3f, 0.3f}, Case{-0.5f, 0.5f, 8, 0.0f, 0.0f},
        Case{-0.5f, 0.5f, 8, 0.25f, 0.5f}, Case{-0.5f, 0.5f, 8, 0.9f, 1.0f},
        Case{-0.5f, 0.5f, 8, -0.9f, -1.0f}, Case{-0.5f, 0.5f, 14, 0.5f, 0.5f},
        Case{-0.5f, 0.5f, 14, 0.3f, 0.1f}, Case{-0.5f, 0.5f, 14, 0.1f, 0.0f},
        // equal settings: a step at 0.6 (unipolar), no NaN
        Case{0.2f, 0.2f, 14, 0.59f, 0.0f}, Case{0.2f, 0.2f, 14, 0.6f, 1.0f},
        Case{0.2f, 0.2f, 8, 0.19f, -1.0f}, Case{0.2f, 0.2f, 8, 0.21f, 1.0f}}) {
    f.transform = TransformWindow::FromSettings(c.lo, c.hi);
    f.mods.lfo[0] = c.lfo;
    f.mods.envelope[0] = c.lfo;
    const float y = f.Eval(c.source, kShaperTransform);
    EXPECT_FALSE(std::isnan(y));
    EXPECT_NEAR(y, c.expected, 1e-5) << c.lo << " " << c.hi << " " << c.lfo;
  }
}

TEST(ModulationSource, LagAndSampleAndHold) {
  LagFilter lag;
  EXPECT_NEAR(lag.AttackCoefficient(), std::exp(-30.0), 1e-15);
  lag.SetSampleRate(1000.0f);
  EXPECT_NEAR(lag.AttackCoefficient(), 0.97045, 1e-5);
  lag.SetRelease(10.0f);
  EXPECT_NEAR(lag.ReleaseCoefficient(), std::exp(-0.3), 1e-6);
  lag.SetSampleRate(100.0f);
  EXPECT_NEAR(lag.AttackCoefficient(), 0.74082, 1e-5);
  // A step reaches 95 % in the attack time (10 updates at 100 Hz), falls with the release.
  lag.SetSampleRate(1000.0f);
  float s = 0.0f;
  for (int i = 0; i < 100; ++i) lag.Process(1.0f, s);
  EXPECT_NEAR(s, 0.95, 0.001);
  for (int i = 0; i < 10; ++i) lag.Process(0.0f, s);
  EXPECT_NEAR(s, 0.95 * 0.05, 0.001);

  Fixture f;
  f.lag.SetSampleRate(1000.0f);
  EXPECT_NEAR(f.Eval(0, kShaperLag), 0.3f * (1.0f - 0.97045f), 1e-5);
  // Sample and hold: the first evaluation samples, then the value is kept until a step.
  f.clock.SetSynced(false);
  f.clock.SetUpdateRate(4.0f);
  f.clock.SetRate(1.0f);  // a step every 4 updates
  TempoInfo t;
  std::vector<float> out;
  for (int i = 0; i < 9; ++i) {
    f.mods.lfo[0] = static_cast<float>(i) * 0.1f;
    f.clock.Update(t);
    out.push_back(f.Eval(8, kShaperSampleHold));
  }
  const std::vector<float> expected = {0.0f, 0.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.7f, 0.7f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
}

namespace {

// The allowed note nearest to note n (none tied), by search.
double NearestAllowed(double n, int mask) {
  double best = 0.0, bestDistance = 1e9;
  for (int octave = -2; octave <= 12; ++octave)
    for (int pc = 0; pc < 12; ++pc) {
      if (((mask >> pc) & 1) == 0) continue;
      const double note = octave * 12 + pc;
      if (std::fabs(note - n) < bestDistance) {
        bestDistance = std::fabs(note - n);
        best = note;
      }
    }
  return best;
}

}  // namespace

TEST(Quantizer, NearestPitchAgainstSearch) {
  for (int mask : {0x001, 0x030, 0x091, 0x810, 0xAB5, 0x842, 0xFFF}) {
    for (int range : {1, 2, 3}) {
      Quantizer q;
      q.SetRange(range);
      q.SetPitches(mask);
      for (int i = 0; i <= 1000; ++i) {
        const float u = static_cast<float>(i) / 1000.0f;
        const double n = static_cast<double>(u) * q.Scale() + q.Offset();
        const double frac = n * 2.0 - std::floor(n * 2.0);
        if (frac < 1e-3 || frac > 1 - 1e-3) continue;  // halfway: either neighbour is nearest
        EXPECT_NEAR(q.Quantize(u) * 120.0, NearestAllowed(n, mask), 1e-3)
            << mask << " " << range << " " << u;
      }
    }
  }
}

TEST(Quantizer, RangesTablesAndEvenSpacing) {
  Quantizer q;
  for (const auto& [a, offset, scale] : std::vector<std::tuple<int, float, float>>{
           {1, 60, 12}, {2, 48, 24}, {3, 48, 36}, {4, 36, 48}}) {
    q.SetRange(a);
    EXPECT_EQ(q.Offset(), offset) << a;
    EXPECT_EQ(q.Scale(), scale) << a;
  }
  q.SetRange(1);
  // Only C, nearest: up to the middle C, above it the C an octave up.
  EXPECT_FLOAT_EQ(q.Quantize(0.0f), 0.5f);
  EXPECT_FLOAT_EQ(q.Quantize(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(q.Quantize(0.51f), 0.6f);
  // E and F: position 10 is 5 from F and 6 from the E above.
  q.SetPitches(0x030);
  EXPECT_FLOAT_EQ(q.Quantize(10.0f / 12.0f), 65.0f / 120.0f);
  EXPECT_FLOAT_EQ(q.Quantize(10.6f / 12.0f), 76.0f / 120.0f);
  // Evenly spaced C, E, G: bins of 4 semitones from -2.
  q.SetPitches(0x091);
  q.SetMode(1);
  ASSERT_EQ(q.Table().size(), 4u);
  struct Case {
    float p;
    int note;
  };
  for (const Case c : {Case{0.5f, 60}, Case{1.9f, 60}, Case{2.1f, 64}, Case{5.9f, 64},
                       Case{6.1f, 67}, Case{9.9f, 67}, Case{10.1f, 72}, Case{11.9f, 72}})
    EXPECT_FLOAT_EQ(q.Quantize(c.p / 12.0f), static_cast<float>(c.note) / 120.0f) << c.p;
  // Nothing allowed: the pitch passes unquantized.
  q.SetPitches(0);
  EXPECT_FLOAT_EQ(q.Quantize(0.25f), 63.0f / 120.0f);
}
