// The effect modules' shared mechanisms (ramps, chunks, clearing, silence and tail, the chain
// order) and the stereo delay, chorus and flanger.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/filters/DelayModule.h"
#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/filters/ModulatedDelayModule.h"

using namespace VEXA_QXR_Lumora;

namespace {

// The processor's two channel buffers, silent flags and scratch for one block.
struct Buffers {
  explicit Buffers(int n)
      : left(static_cast<size_t>(n)),
        right(static_cast<size_t>(n)),
        scratch(static_cast<size_t>(n)) {}
  EffectBlock Block() {
    ptrs[0] = left.data();
    ptrs[1] = right.data();
    EffectBlock b;
    b.n = static_cast<int32_t>(left.size());
    b.channels = ptrs;
    b.silent = silent;
    b.scratch = scratch.data();
    return b;
  }
  void Fill(float l, float r) {
    std::fill(left.begin(), left.end(), l);
    std::fill(right.begin(), right.end(), r);
    silent[0] = l == 0.0f;
    silent[1] = r == 0.0f;
  }
  std::vector<float> left, right, scratch;
  float* ptrs[2] = {};
  uint8_t silent[2] = {0, 0};
};

std::vector<float> Noise(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (float& x : v) {
    seed = seed * 1103515245u + 12345u;
    x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
  }
  return v;
}

TEST(EffectRamps, UpdateStartsStopsAndIgnoresRepeats) {
  LinearRamp r;
  EXPECT_FALSE(r.SetTarget(2.0f, 0));
  EXPECT_EQ(r.value, 2.0f);
  EXPECT_FALSE(r.SetTarget(2.0f, 10));  // resting at that value already
  EXPECT_EQ(r.remaining, 0);
  EXPECT_FALSE(r.SetTarget(1.0f, 4));
  EXPECT_EQ(r.increment, -0.25f);
  EXPECT_FALSE(r.upward);
  RampGroup<3> g;
  g.SetTarget(1, 1.0f, 8);
  g.Advance(3);
  g.SetTarget(1, 1.0f, 8);  // the same target while moving: not restarted
  EXPECT_EQ(g.ramps[1].remaining, 5);
  EXPECT_EQ(g.nextEnd, 5);
  g.SetTarget(2, 4.0f, 2);
  EXPECT_EQ(g.nextEnd, 2);
  g.Advance(2);
  EXPECT_EQ(g.ramps[2].value, 4.0f);
  EXPECT_TRUE(g.active);
  EXPECT_EQ(g.nextEnd, 3);
  g.Advance(3);
  EXPECT_FALSE(g.active);
  EXPECT_EQ(g.nextEnd, INT_MAX);
  EXPECT_EQ(g.ramps[1].value, 1.0f);
}

TEST(EffectRamps, BlockOf100WithA64SampleRampIsTwoChunks) {
  RampGroup<2> g;
  g.SetTarget(0, 64.0f, 64);
  struct Chunk {
    int start, count;
    bool ramping;
    float value, increment;
  };
  std::vector<Chunk> chunks;
  ProcessInChunks(g, 100, [&](int32_t s, int32_t c, const RampValues<2>& v, bool ramping) {
    chunks.push_back({s, c, ramping, v.value[0], v.increment[0]});
  });
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].start, 0);
  EXPECT_EQ(chunks[0].count, 64);
  EXPECT_TRUE(chunks[0].ramping);
  EXPECT_EQ(chunks[0].value, 0.0f);
  EXPECT_EQ(chunks[0].increment, 1.0f);
  EXPECT_EQ(chunks[1].start, 64);
  EXPECT_EQ(chunks[1].count, 36);
  EXPECT_FALSE(chunks[1].ramping);
  EXPECT_EQ(chunks[1].value, 64.0f);

  // The same through a chorus whose mix ramps from 0 to 1: with no delay the output of a
  // constant 1 is the two gains' sum 1 + 2m - 2m², m moving 1/64 per sample, then held at 1.
  ChorusModule chorus;
  chorus.SetSampleRate(44100.0f);
  chorus.Allocate();
  chorus.SetEnabled(true);
  chorus.SetDelay(0.0f, 0);
  chorus.SetMix(1.0f, 64);
  Buffers io(100);
  io.Fill(1.0f, 1.0f);
  chorus.RenderMono(io.Block());
  for (int t = 0; t < 100; ++t) {
    const double m = t < 64 ? t / 64.0 : 1.0;
    EXPECT_NEAR(io.left[static_cast<size_t>(t)], 1.0 + 2.0 * m - 2.0 * m * m, 1e-5) << t;
  }
}

// A module stand-in for the prologue: records what the prologue asked of it.
struct Probe {
  int32_t tail = INT_MAX;
  int cleared = 0, done = 0, ended = 0, idle = 0;
  void ClearSlice(int32_t c) { cleared += c; }
  void ClearDone() { ++done; }
  int32_t TailLength() const { return tail; }
  void TailEnded() { ++ended; }
  void AdvanceIdle(int32_t) { ++idle; }
};

TEST(EffectPrologue, SilenceCounterSaturatesUnderAnEndlessTail) {
  EffectHousekeeping h;
  h.enabled = true;
  h.silenceCounter = INT_MAX - 10;
  Probe p;
  Buffers io(64);
  io.Fill(0.0f, 0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(EffectPrologue(h, p, EffectVariant::kStereo, io.Block()));
    EXPECT_EQ(h.silenceCounter, INT_MAX - 1);
    EXPECT_EQ(io.silent[0] + io.silent[1], 0);
    io.silent[0] = io.silent[1] = 1;
  }
  // A finite tail ends: once, with the flags left set and the ramps advanced.
  p.tail = 1000;
  EXPECT_FALSE(EffectPrologue(h, p, EffectVariant::kStereo, io.Block()));
  EXPECT_FALSE(EffectPrologue(h, p, EffectVariant::kStereo, io.Block()));
  EXPECT_EQ(p.ended, 1);
  EXPECT_EQ(p.idle, 2);
  EXPECT_EQ(h.silenceCounter, INT_MAX);
  EXPECT_EQ(io.silent[0] + io.silent[1], 2);
}

TEST(EffectChain, SixOrdersWithTheirVariants) {
  using U = EffectUnit;
  using V = EffectVariant;
  const U orders[6][3] = {{U::kSlot1, U::kSlot2, U::kGate}, {U::kSlot1, U::kGate, U::kSlot2},
                          {U::kSlot2, U::kSlot1, U::kGate}, {U::kSlot2, U::kGate, U::kSlot1},
                          {U::kGate, U::kSlot1, U::kSlot2}, {U::kGate, U::kSlot2, U::kSlot1}};
  // Mono until slot 2 runs mono-in, stereo after it.
  const V mono[6][3] = {{V::kMono, V::kMonoIn, V::kStereo},   {V::kMono, V::kMono, V::kMonoIn},
                        {V::kMonoIn, V::kStereo, V::kStereo}, {V::kMonoIn, V::kStereo, V::kStereo},
                        {V::kMono, V::kMono, V::kMonoIn},     {V::kMono, V::kMonoIn, V::kStereo}};
  for (int layout = 0; layout < 6; ++layout) {
    const auto m = EffectChainOrder(layout, false);
    const auto s = EffectChainOrder(layout, true);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(m[i].unit, orders[layout][i]) << layout;
      EXPECT_EQ(s[i].unit, orders[layout][i]) << layout;
      EXPECT_EQ(m[i].variant, mono[layout][i]) << layout << " " << i;
      EXPECT_EQ(s[i].variant, V::kStereo);
    }
  }
  EXPECT_EQ(EffectChainOrder(9, false)[0].unit, U::kSlot1);
}

DelayModule& Prepared(DelayModule& d, float rate) {
  d.SetSampleRate(rate);
  d.Allocate();
  d.SetEnabled(true);
  return d;
}

TEST(DelayModule, TailLengths) {
  DelayModule d;
  Prepared(d, 44100.0f);
  d.SetTime2Ms(1000.0f, 0);
  struct Case {
    float feedback;
    int32_t tail;
  } cases[] = {{0.5f, 1347772}, {-0.5f, 1347772}, {0.0f, 88200},
               {1.0f, INT_MAX}, {-1.0f, INT_MAX}, {0.999999f, INT_MAX}};
  for (const Case& c : cases) {
    d.SetFeedback(c.feedback, 0);
    EXPECT_EQ(d.TailLength(), c.tail) << c.feedback;
  }
}

TEST(DelayModule, SyncedTimesClampAtTheMaximum) {
  DelayModule d;
  Prepared(d, 44100.0f);
  TempoInfo tempo;
  struct Case {
    double secondsPerBeat;
    float note;
    bool outOfRange;
    float samples;
  } cases[] = {
      {1.0, 25.0f, true, 88200.0f},   // whole note at 60 per minute: 4 s
      {0.5, 25.0f, false, 88200.0f},  // at 120 per minute exactly the maximum
      {0.5, 17.0f, false, 22050.0f},  // quarter
      {0.5, 10.9f, false, 7350.0f},   // eighth triplet (index truncated)
      {0.5, 30.0f, false, 88200.0f},  // one bar of 4 beats
      {0.75, 30.0f, true, 88200.0f},
  };
  d.SetSync(true, tempo);
  for (const Case& c : cases) {
    tempo.secondsPerBeat = c.secondsPerBeat;
    tempo.secondsPerBar = 4.0 * c.secondsPerBeat;
    d.SetTime1(c.note, tempo);
    d.SetTime2(c.note, tempo);
    EXPECT_EQ(d.LeftOutOfRange(), c.outOfRange) << c.secondsPerBeat << " " << c.note;
    EXPECT_EQ(d.RightOutOfRange(), c.outOfRange);
    EXPECT_EQ(d.Ramps().ramps[0].value, c.samples);
    EXPECT_EQ(d.Ramps().ramps[1].value, c.samples);
    EXPECT_FALSE(d.Ramps().ramps[0].Moving());
  }
  // Off again: the free times come back at once.
  d.SetTime1Ms(10.01f, 500);
  d.SetSync(false, tempo);
  EXPECT_EQ(d.Ramps().ramps[0].value, 441.0f);
  EXPECT_FALSE(d.Ramps().ramps[0].Moving());
  // A rate change keeps the fractional delay.
  d.SetSampleRate(48000.0f);
  EXPECT_EQ(d.Ramps().ramps[0].value, 48000.0f * 0.001f * 10.01f);
}

TEST(DelayModule, DisabledOrClearingMonoInIsDualMono) {
  DelayModule d;
  Prepared(d, 44100.0f);
  d.SetTime1Ms(1.0f, 0);
  d.SetTime2Ms(2.0f, 0);
  d.SetFeedback(0.5f, 0);
  d.SetMix(0.5f, 0);
  Buffers io(256);
  const std::vector<float> x = Noise(256, 7);
  io.left = x;
  io.Fill(0.0f, 0.0f);
  io.left = x;
  io.silent[0] = 0;
  io.silent[1] = 1;
  d.RenderMono(io.Block());  // enabled: echoes on both sides
  EXPECT_NE(io.right, io.left);
  EXPECT_EQ(io.silent[1], 0);
  d.SetEnabled(false);  // schedules a clear of 176410 samples: 18 slices
  for (int block = 0; block < 19; ++block) {
    io.left = x;
    std::fill(io.right.begin(), io.right.end(), 5.0f);
    io.silent[0] = 0;
    io.silent[1] = 1;
    d.RenderMono(io.Block());
    EXPECT_EQ(io.left, x);
    EXPECT_EQ(io.right, x) << block;
    EXPECT_EQ(io.silent[1], 0);
  }
  EXPECT_EQ(d.Housekeeping().pendingClear, 0);
}

TEST(DelayModule, MonoInMixZeroAndTheEndOfTheTail) {
  DelayModule d;
  Prepared(d, 48000.0f);
  d.SetTime1Ms(1.0f, 0);
  d.SetTime2Ms(1.0f, 0);  // 48 samples: the tail is 96 at feedback 0
  d.SetMix(0.0f, 0);
  d.SetFilterMode(DelayModule::kHighPass);
  Buffers io(64);
  const std::vector<float> x = Noise(64, 21);
  io.left = x;
  io.silent[0] = 0;
  d.RenderMono(io.Block());
  EXPECT_EQ(io.left, x);  // no echo at mix 0, on either side
  EXPECT_EQ(io.right, x);
  EXPECT_NE(d.Line(1).ReadBack(0), 0.0f);  // the lines still run
  d.SetMix(1.0f, 0);
  ASSERT_EQ(d.TailLength(), 96);
  // Silent blocks: the echo of the last block comes out, then the tail ends after 96 samples
  // and the right channel is zeroed with both flags left set.
  for (int block = 0; block < 4; ++block) {
    io.Fill(0.0f, 7.0f);
    io.silent[1] = 0;
    d.RenderMono(io.Block());
    if (block < 2) {
      EXPECT_EQ(io.silent[0] + io.silent[1], 0) << block;
      if (block == 0) {
        EXPECT_NE(io.right[0], 0.0f);
      }
    } else {
      EXPECT_EQ(io.silent[0] + io.silent[1], 2) << block;
      EXPECT_EQ(io.right, std::vector<float>(64, 0.0f)) << block;
      EXPECT_EQ(io.left, std::vector<float>(64, 0.0f));
    }
  }
}

TEST(DelayModule, GradualClearZeroesEverySlotOnce) {
  DelayModule d;
  Prepared(d, 44100.0f);  // lines of 2 * 88200 + 10 = 176410
  d.SetTime1Ms(3.0f, 0);
  d.SetTime2Ms(5.0f, 0);
  d.SetMix(1.0f, 0);
  const int32_t length = d.Line(0).Length();
  ASSERT_EQ(length, 176410);
  Buffers io(512);
  uint32_t seed = 1;
  for (int i = 0; i < 400; ++i) {  // more than a line's length of noise, no zeros
    const std::vector<float> l = Noise(512, ++seed), r = Noise(512, ++seed);
    for (size_t t = 0; t < 512; ++t) {
      io.left[t] = l[t] * 0.5f + 0.75f;
      io.right[t] = r[t] * 0.5f - 0.75f;
    }
    io.silent[0] = io.silent[1] = 0;
    d.RenderStereo(io.Block());
  }
  const auto zeros = [&](int ch) {
    int z = 0;
    for (int i = 0; i < length; ++i) z += d.Line(ch).Data()[i] == 0.0f;
    return z;
  };
  ASSERT_EQ(zeros(0), 0);
  ASSERT_EQ(zeros(1), 0);
  d.Reset();
  const std::vector<float> x = Noise(512, 99);
  for (int block = 1; block <= 18; ++block) {
    io.left = x;
    io.right = x;
    d.RenderStereo(io.Block());
    const int expected = std::min(block * 10000, length);
    if (block < 18) {
      EXPECT_EQ(zeros(0), expected) << block;
      EXPECT_EQ(zeros(1), expected) << block;
      EXPECT_EQ(io.left, x);  // passed through while clearing
    }
  }
  // The last slice finished the clear and the block rendered from silence: a 3 ms echo of
  // the block itself, nothing older.
  EXPECT_EQ(d.Housekeeping().pendingClear, 0);
  for (size_t t = 0; t < 132; ++t) EXPECT_EQ(io.left[t], 0.0f) << t;
  EXPECT_NE(io.left[200], 0.0f);
}

TEST(DelayModule, FeedbackSaturatesInsteadOfRunningAway) {
  const std::vector<float> noise = Noise(44100 * 10, 5);
  for (int mode = 0; mode < 4; ++mode) {
    for (float f : {1.0f, -1.0f}) {
      DelayModule d;
      Prepared(d, 44100.0f);
      d.SetFilterMode(mode);
      d.SetResonance(1.0f, 0);
      d.SetFreq1(mode == 2 ? 5000.0f : 1000.0f, 0);
      d.SetFreq2(mode == 2 ? 7000.0f : 1000.0f, 0);
      d.SetTime1Ms(3.0f, 0);
      d.SetTime2Ms(7.0f, 0);
      d.SetFeedback(f, 0);
      d.SetMix(0.5f, 0);
      Buffers io(512);
      float peak = 0.0f, linePeak = 0.0f;
      bool finite = true;
      for (size_t start = 0; start + 512 <= noise.size(); start += 512) {
        std::copy(noise.begin() + static_cast<long>(start),
                  noise.begin() + static_cast<long>(start + 512), io.left.begin());
        io.right = io.left;
        io.silent[0] = io.silent[1] = 0;
        d.RenderStereo(io.Block());
        for (size_t t = 0; t < 512; ++t) {
          finite = finite && std::isfinite(io.left[t]) && std::isfinite(io.right[t]);
          peak = std::max({peak, std::fabs(io.left[t]), std::fabs(io.right[t])});
        }
      }
      for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < d.Line(ch).Length(); ++i)
          linePeak = std::max(linePeak, std::fabs(d.Line(ch).Data()[i]));
      EXPECT_TRUE(finite) << mode << " " << f;
      EXPECT_LE(linePeak, DelayModule::kFeedbackLimit) << mode << " " << f;
      EXPECT_LT(peak, 8.0f * DelayModule::kFeedbackLimit) << mode << " " << f;
      // The resonant low-pass loop gains more than 1: it reaches the limit and holds there.
      if (mode == 0) {
        EXPECT_EQ(linePeak, DelayModule::kFeedbackLimit) << f;
      }
    }
  }
}

TEST(ChorusModule, DepthZeroIsAPlainDelayAndSilenceEndsAfterTheLine) {
  ChorusModule chorus;
  chorus.SetSampleRate(44100.0f);
  chorus.Allocate();
  chorus.SetEnabled(true);
  chorus.SetRate(1.0f);
  chorus.SetDelay(1.0f, 0);  // 44.1 samples, rounded to 44
  chorus.SetDepth(0.0f, 0);
  chorus.SetMix(1.0f, 0);
  Buffers io(128);
  const std::vector<float> x = Noise(128, 3);
  io.left = x;
  io.right = x;
  chorus.RenderStereo(io.Block());
  for (size_t t = 0; t < 128; ++t) {
    const float expected = t >= 44 ? x[t - 44] : 0.0f;
    EXPECT_EQ(io.left[t], expected) << t;
    EXPECT_EQ(io.right[t], expected) << t;
  }
  // Silent input: rendered (flags cleared) until the line's length has passed, then left be.
  const int32_t tail = chorus.Line(0).Length();
  EXPECT_EQ(tail, chorus.TailLength());
  int rendered = 0;
  for (int block = 0; block < 20; ++block) {
    io.Fill(0.0f, 0.0f);
    chorus.RenderStereo(io.Block());
    if (io.silent[0] == 0) ++rendered;
  }
  EXPECT_EQ(rendered, (tail + 127) / 128);
  EXPECT_EQ(io.silent[0] + io.silent[1], 2);
}

TEST(ChorusModule, DisabledAndEnabledBeforeTheClearEndsPassesThroughThenStartsFromSilence) {
  ChorusModule chorus;
  chorus.SetSampleRate(384000.0f);  // lines of 2 * 7680 + 10 = 15370: two slices
  chorus.Allocate();
  chorus.SetEnabled(true);
  chorus.SetDelay(0.5f, 0);  // 192 samples
  chorus.SetMix(1.0f, 0);
  Buffers io(256);
  const std::vector<float> x = Noise(256, 11);
  for (int i = 0; i < 80; ++i) {
    io.left = x;
    io.right = x;
    chorus.RenderStereo(io.Block());
  }
  chorus.SetEnabled(false);
  chorus.SetEnabled(true);
  io.left = x;
  io.right = x;
  chorus.RenderStereo(io.Block());
  EXPECT_EQ(io.left, x);  // first slice: passed through
  io.left = x;
  io.right = x;
  chorus.RenderStereo(io.Block());  // last slice, then rendered from empty lines
  for (size_t t = 0; t < 192; ++t) EXPECT_EQ(io.left[t], 0.0f) << t;
  EXPECT_EQ(io.left[200], x[8]);
}

TEST(ChorusModule, MonoClearingLeavesTheRightLine) {
  ChorusModule chorus;
  chorus.SetSampleRate(44100.0f);
  chorus.Allocate();
  chorus.SetEnabled(true);
  Buffers io(64);
  io.left = Noise(64, 1);
  io.right = Noise(64, 2);
  chorus.RenderStereo(io.Block());
  chorus.Reset();
  io.Fill(0.5f, 0.5f);
  chorus.RenderMono(io.Block());
  int leftNonZero = 0, rightNonZero = 0;
  for (int i = 0; i < chorus.Line(0).Length(); ++i) {
    leftNonZero += chorus.Line(0).Data()[i] != 0.0f;
    rightNonZero += chorus.Line(1).Data()[i] != 0.0f;
  }
  EXPECT_EQ(leftNonZero, 64);   // cleared, then this block written
  EXPECT_EQ(rightNonZero, 64);  // the stereo block's samples are still there
}

TEST(FlangerModule, TailsEchoesAndRateChanges) {
  FlangerModule flanger;
  flanger.SetSampleRate(44100.0f);
  flanger.Allocate();
  EXPECT_EQ(flanger.BaseDelaySamples(), 88.0f);
  struct Case {
    float feedback;
    int32_t tail;
  } cases[] = {{0.99f, 370967}, {-0.99f, 370967}, {0.0f, 176}};
  for (const Case& c : cases) {
    flanger.SetFeedback(c.feedback, 0);
    EXPECT_EQ(flanger.TailLength(), c.tail) << c.feedback;
  }
  // Depth 0, feedback 0.5, all wet: an impulse returns every 88 samples, halved each time.
  flanger.SetEnabled(true);
  flanger.SetFeedback(0.5f, 0);
  flanger.SetMix(1.0f, 0);
  flanger.SetRate(0.5f);
  Buffers io(400);
  io.Fill(0.0f, 0.0f);
  io.left[0] = 1.0f;
  io.silent[0] = 0;
  flanger.RenderMono(io.Block());
  for (size_t t = 0; t < 400; ++t) {
    const float expected =
        t > 0 && t % 88 == 0 ? std::ldexp(1.0f, 1 - static_cast<int>(t / 88)) : 0.0f;
    EXPECT_EQ(io.left[t], expected) << t;
  }
  // A rate change keeps the LFO's phase; a sample-rate change empties the lines at once.
  const float phase = flanger.GetLfo().GetPhase();
  EXPECT_NE(phase, 0.0f);
  flanger.SetRate(1.5f);
  EXPECT_EQ(flanger.GetLfo().GetPhase(), phase);
  flanger.SetSampleRate(48000.0f);
  EXPECT_EQ(flanger.BaseDelaySamples(), 96.0f);
  EXPECT_EQ(flanger.GetLfo().GetPhase(), 0.0f);
  for (int i = 0; i < flanger.Line(0).Length(); ++i) ASSERT_EQ(flanger.Line(0).Data()[i], 0.0f);
}

}  // namespace
