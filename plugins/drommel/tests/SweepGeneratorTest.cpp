// Note detection and the cutoff's sweep, driven segment by segment from made-up levels: where
// the gate opens and closes, and the cutoff's path after a trigger against the glide and sweep
// worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FollowerTestSupport.h"
#include "SynthFollower.h"

using namespace drommel;
using drommel::testing::Settings;

namespace {

constexpr double kRate = 48000.0;

struct Trace {
  std::vector<float> cutoff;  // log2 Hz, per frame
  std::vector<bool> gate;     // per frame, as the segment holding it began
  std::vector<int32_t> opened, closed;
};

// The generator over `level`, in slices of `slice` frames, each cut into segments as the
// follower cuts it.
struct Generator {
  SweepGenerator gen{kRate,
                     ovrane::LogCurve::FromRange(kBassTuning.triggerLow, kBassTuning.triggerHigh,
                                                 kBassTuning.triggerBias),
                     SynthFollower::kSweepRateCurve};
  SweepPosition position{std::log2(20000.0f), 0.0f, false};

  Trace Play(const std::vector<float>& level, const Settings& settings, int32_t slice) {
    Trace run;
    bool gate = position.gate;
    for (size_t start = 0; start < level.size(); start += size_t(slice)) {
      const int32_t frames = std::min<int32_t>(slice, int32_t(level.size() - start));
      for (int32_t b = 0; b < frames;) {
        const SweepSegment s =
            gen.NextSegment(level.data() + start, settings.data(), frames - b, b, position);
        if (s.gate != gate) (s.gate ? run.opened : run.closed).push_back(int32_t(start) + b);
        gate = s.gate;
        for (int32_t i = 0; i < s.length; ++i) {
          run.cutoff.push_back(s.frequency + float(i) * s.rate);
          run.gate.push_back(s.gate);
        }
        b += s.length;
      }
    }
    // A change that the last segment left behind.
    if (position.gate != gate)
      (position.gate ? run.opened : run.closed).push_back(int32_t(level.size()));
    return run;
  }
};

std::vector<float> Levels(std::initializer_list<std::pair<int32_t, float>> pieces) {
  std::vector<float> level;
  for (auto [frames, value] : pieces) level.insert(level.end(), size_t(frames), value);
  return level;
}

}  // namespace

// Silence never opens the gate, whatever the trigger level; the cutoff rests at the end
// frequency.
TEST(DrommelSweep, SilenceNeverTriggers) {
  for (float trigger : {0.0f, 0.5f, 1.0f}) {
    for (int32_t slice : {1, 64, 4096}) {
      Generator g;
      const Trace run =
          g.Play(std::vector<float>(20000, 0.0f), Settings().Set(kTriggerLevel, trigger), slice);
      EXPECT_TRUE(run.opened.empty()) << trigger << " " << slice;
      EXPECT_FALSE(g.gen.IsActive());
      EXPECT_FLOAT_EQ(run.cutoff.back(), std::log2(20000.0f));
    }
  }
}

// The trigger level maps 0, 0.5 and 1 to 0.004, 0.04 and 0.25; the gate opens above it and
// closes below half of it, and nothing in between changes it.
TEST(DrommelSweep, GateOpensAboveTheTriggerLevelAndClosesBelowHalf) {
  const std::pair<float, float> levels[] = {{0.0f, 0.004f}, {0.5f, 0.04f}, {1.0f, 0.25f}};
  for (auto [setting, threshold] : levels) {
    // Start and end equal: the cutoff does not move, so every frame is tested.
    Settings s = Settings().Set(kTriggerLevel, setting).Set(kSweepStartFreq, std::log2(20000.0f));
    struct Case {
      const char* what;
      std::vector<float> level;
      std::vector<int32_t> opened, closed;
    } cases[] = {
        {"below", Levels({{3000, 0.97f * threshold}}), {}, {}},
        {"above at 1000", Levels({{1000, 0.0f}, {2000, 1.03f * threshold}}), {1000}, {}},
        {"held above half",
         Levels({{1000, 1.03f * threshold}, {2000, 0.52f * threshold}}),
         {0},
         {}},
        {"released, then again",
         Levels({{1000, 1.03f * threshold}, {1000, 0.48f * threshold}, {1000, 1.03f * threshold}}),
         {0, 2000},
         {1000}},
        {"released, risen to the level only",
         Levels({{1000, 1.03f * threshold}, {1000, 0.48f * threshold}, {1000, 0.97f * threshold}}),
         {0},
         {1000}},
    };
    for (const Case& c : cases) {
      for (int32_t slice : {100, 480, 3000}) {
        Generator g;
        const Trace run = g.Play(c.level, s, slice);
        EXPECT_EQ(run.opened, c.opened) << c.what << " at " << threshold << ", slice " << slice;
        EXPECT_EQ(run.closed, c.closed) << c.what << " at " << threshold << ", slice " << slice;
      }
    }
  }
}

// After a trigger the cutoff glides from where it is to the start frequency in 30 ms, then
// sweeps at the sweep rate (2, 5 and 170 octaves per second) to the end frequency, and stays.
TEST(DrommelSweep, TriggerGlidesToTheStartThenSweepsToTheEnd) {
  struct Case {
    float start, end;  // Hz
    float rateSetting;
    double octavesPerSecond;
  } cases[] = {
      {330.0f, 20000.0f, 0.5f, 5.0},  {330.0f, 20000.0f, 0.0f, 2.0},
      {500.0f, 8000.0f, 1.0f, 170.0}, {20000.0f, 330.0f, 0.5f, 5.0},
      {12000.0f, 1000.0f, 0.0f, 2.0}, {1000.0f, 20000.0f, 1.0f, 170.0},
  };
  for (const Case& c : cases) {
    const double start = std::log2(c.start), end = std::log2(c.end);
    const Settings s = Settings()
                           .Set(kSweepStartFreq, float(start))
                           .Set(kSweepEndFreq, float(end))
                           .Set(kSweepRate, c.rateSetting);
    Generator g;
    g.Play(std::vector<float>(1000, 0.0f), s, 500);  // idle: the cutoff rests at the end
    const Trace run = g.Play(std::vector<float>(4 * 48000, 0.1f), s, 480);
    ASSERT_EQ(run.opened, std::vector<int32_t>{0});
    // The path worked out by hand: a straight glide over 0.03 s, then the sweep, then rest.
    const double glide = 0.03 * kRate;
    const double sweep = std::fabs(end - start) / c.octavesPerSecond * kRate;
    double worst = 0.0;
    int32_t worstAt = 0;
    for (size_t t = 0; t < run.cutoff.size(); ++t) {
      double expected;
      if (double(t) < glide)
        expected = end + (start - end) * double(t) / glide;
      else if (double(t) < glide + sweep)
        expected = start + (end - start) * (double(t) - glide) / sweep;
      else
        expected = end;
      const double error = std::fabs(run.cutoff[t] - expected);
      if (error > worst) {
        worst = error;
        worstAt = int32_t(t);
      }
    }
    // Within a few frames' movement (rounding of the frames where each phase ends).
    const double perFrame = std::max(std::fabs(start - end) / glide, c.octavesPerSecond / kRate);
    EXPECT_LT(worst, 3.0 * perFrame + 1e-4)
        << c.start << " to " << c.end << " Hz at " << c.octavesPerSecond << ", frame " << worstAt;
    EXPECT_FALSE(g.gen.IsActive());
  }
}

// Start equal to the end: the sweep ends as soon as the glide arrives.
TEST(DrommelSweep, StartAtTheEndEndsTheSweepAtOnce) {
  const float f = std::log2(5000.0f);
  const Settings s = Settings().Set(kSweepStartFreq, f).Set(kSweepEndFreq, f);
  Generator g;
  const Trace run = g.Play(Levels({{100, 0.0f}, {2000, 0.1f}}), s, 2100);
  EXPECT_EQ(run.opened, std::vector<int32_t>{100});
  EXPECT_FALSE(g.gen.IsActive());
  for (float cutoff : run.cutoff) EXPECT_NEAR(cutoff, f, 1e-4f);
}

// A trigger during the sweep restarts the glide from where the cutoff is; during the glide no
// trigger counts, and a release only at a slice's first frame.
TEST(DrommelSweep, RetriggerRestartsTheGlideFromTheCutoff) {
  const Settings s;  // 330 Hz to 20 kHz at 5 octaves per second
  const float start = std::log2(330.0f);
  Generator g;
  // A note, a gap (release) and a second note at 0.5 s, while the first sweep runs.
  const Trace run = g.Play(Levels({{12000, 0.1f}, {12000, 0.0f}, {24000, 0.1f}}), s, 480);
  ASSERT_EQ(run.opened, (std::vector<int32_t>{0, 24000}));
  // The second glide starts at the cutoff the sweep had reached, without a jump...
  const float reached = run.cutoff[23999];
  EXPECT_GT(reached, start + 1.0f);
  EXPECT_NEAR(run.cutoff[24000], reached, 1e-3f);
  // ...and arrives at the start 30 ms later.
  EXPECT_NEAR(run.cutoff[24000 + 1440], start, 2e-3f);
  EXPECT_GT(run.cutoff[24000 + 1400], start);

  // Dips below half the trigger level inside the glide, within one slice: the gate holds.
  Generator h;
  const Trace dips =
      h.Play(Levels({{200, 0.1f}, {100, 0.0f}, {200, 0.1f}, {100, 0.0f}, {400, 0.1f}}), s, 1000);
  EXPECT_EQ(dips.opened, std::vector<int32_t>{0});
  EXPECT_TRUE(dips.closed.empty());
  // The same dip over a slice's first frame closes it, and the glide then lets no trigger in.
  Generator k;
  const Trace edge = k.Play(Levels({{480, 0.1f}, {10, 0.0f}, {500, 0.1f}}), s, 480);
  EXPECT_EQ(edge.opened, std::vector<int32_t>{0});
  EXPECT_EQ(edge.closed, std::vector<int32_t>{480});
}

// While idle the cutoff follows the end frequency and its automation, taken afresh at every
// slice start.
TEST(DrommelSweep, IdleFollowsTheEndFrequency) {
  Generator g;
  const float from = std::log2(1000.0f), change = 2.0f / 4800.0f;  // two octaves over 0.1 s
  for (int32_t slice = 0; slice < 10; ++slice) {
    const float at = from + change * float(slice * 480);
    const Trace run =
        g.Play(std::vector<float>(480, 0.0f), Settings().Set(kSweepEndFreq, at, change), 480);
    for (int32_t i = 0; i < 480; i += 479)
      EXPECT_NEAR(run.cutoff[size_t(i)], at + change * i, 1e-4f);
  }
}

// A trigger level lowered across a slice, after the note has stopped, never sinks below its
// lowest setting: silence does not trigger again.
TEST(DrommelSweep, AutomatedTriggerLevelKeepsSilenceQuiet) {
  // A short, fast sweep that ends mid-slice, so that later segments start inside the slice.
  const Settings base = Settings()
                            .Set(kSweepStartFreq, std::log2(330.0f))
                            .Set(kSweepEndFreq, std::log2(400.0f))
                            .Set(kSweepRate, 1.0f);
  for (int32_t slice : {2400, 4800, 9600}) {
    Generator g;
    const Settings falling = Settings(base).Set(kTriggerLevel, 1.0f, -1.0f / float(slice));
    const Trace run = g.Play(Levels({{100, 0.3f}, {slice - 100, 0.0f}}), falling, slice);
    EXPECT_EQ(run.opened, std::vector<int32_t>{0}) << slice;
    EXPECT_EQ(run.closed.size(), 1u) << slice;
  }
}
