// The resonant ladder: its response against a cascade of four one-pole low-passes (scipy),
// the slope-limited control ramps, and small control steps reaching the coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "LadderFilter.h"
#include "OvraneTestSupport.h"

using namespace ovrane;

namespace {

double AllpassA(double cutoff, double rate) {
  const double t = std::tan(M_PI * cutoff / rate);
  return (t - 1.0) / (t + 1.0);
}

LadderFilter MakeFilter(double rate, float cutoff, float k) {
  LadderFilter f;
  f.SetSampleRate(rate);
  f.Reset({cutoff, 0.0f}, {k, 0.0f});
  return f;
}

}  // namespace

// Resonance 0: the ladder is four one-pole low-passes in a row.
TEST(OvraneLadder, NoResonanceIsFourOnePoles) {
  oracle::TempDir dir;
  std::ostringstream script;
  script << "import numpy as np, sys\nfrom scipy import signal\nbad = 0\n";
  int index = 0;
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    for (double cutoff : {330.0, 1000.0, 5000.0, 18000.0}) {
      LadderFilter f = MakeFilter(rate, float(cutoff), 0.0f);
      const int32_t n = 16384;
      std::vector<float> x(n, 0.0f);
      x[0] = 1.0f;
      float* channels[1] = {x.data()};
      LadderState state;
      ControlPair sub[n / kSubBlockFrames + 1];
      f.ProcessSegment(channels, nullptr, nullptr, {float(std::log2(cutoff)), 0.0f}, {0.0f, 0.0f},
                       sub, &state, 1, n, 0, false, false);
      const std::string file = dir.File("ladder" + std::to_string(index++));
      oracle::WriteFloats(file, x);
      script << "h = np.fft.rfft(np.fromfile('" << file << "', dtype='<f4').astype(np.float64))\n"
             << "b, a = signal.butter(1, " << cutoff << ", fs=" << rate << ")\n"
             << "w, r = signal.freqz(b, a, worN=len(h), whole=False, fs=" << rate << ")\n"
             << "w = np.fft.rfftfreq(" << n << ", 1.0 / " << rate << ")\n"
             << "_, r = signal.freqz(b, a, worN=w, fs=" << rate << ")\n"
             << "err = np.max(np.abs(h - r ** 4))\n"
             << "if err > 1e-5:\n    print('" << cutoff << " Hz at " << rate
             << "', err)\n    bad = 1\n";
    }
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// A cutoff stepped by 10 Hz per slice, no ramp: every step reaches the coefficients, which
// follow the current cutoff.
TEST(OvraneLadder, SmallStepsReachTheCoefficients) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    LadderFilter f = MakeFilter(rate, 20000.0f, -1.75f);
    std::vector<float> x(256, 0.1f);
    float* channels[1] = {x.data()};
    LadderState state;
    ControlPair sub[16];
    auto slice = [&](double cutoff, int32_t n) {
      f.ProcessSegment(channels, nullptr, nullptr, {float(std::log2(cutoff)), 0.0f}, {0.5f, 0.0f},
                       sub, &state, 1, n, 0, false, false);
    };
    for (int i = 0; i < 4; ++i) slice(1000.0, 256);  // glide down from 20 kHz and settle
    double previous = f.GetCoefficients().a;
    for (int step = 1; step <= 20; ++step) {
      const double cutoff = 1000.0 + 10.0 * step;
      slice(cutoff, 64);
      EXPECT_NE(f.GetCoefficients().a, previous) << "step " << step;
      EXPECT_NEAR(f.GetCoefficients().a, AllpassA(cutoff, rate), 2e-6) << "step " << step;
      EXPECT_EQ(f.GetCoefficients().k, -1.75);
      previous = f.GetCoefficients().a;
    }
  }
}

// A jump from 20 kHz to 330 Hz glides 39.0625 Hz per frame for 503 frames, then jumps the
// last 21.5625 Hz; the feedback factor glides 1/512 per frame, 1792 frames from 0 to -3.5.
TEST(OvraneLadder, ControlsGlideAtTheLimits) {
  LadderFilter f = MakeFilter(48000.0, 20000.0f, 0.0f);
  std::vector<float> x(100, 0.0f);
  float* channels[1] = {x.data()};
  LadderState state;
  ControlPair sub[8];
  const ControlPair target{330.0f, 0.0f, -3.5f, 0.0f};
  for (int32_t done = 100; done <= 2000; done += 100) {
    f.RunControlled(channels, &state, 1, target, 0, 100);
    const float cutoff = f.GetEntry(LadderFilter::kCutoffEntry).current;
    const float k = f.GetEntry(LadderFilter::kFeedbackEntry).current;
    if (done <= 500) {
      EXPECT_NEAR(cutoff, 20000.0f - 39.0625f * done, 0.01f) << done;
    }
    if (done >= 600) {
      EXPECT_EQ(cutoff, 330.0f) << done;
    }
    if (done <= 1700) {
      EXPECT_NEAR(k, -done / 512.0f, 1e-4f) << done;
    }
    if (done >= 1800) {
      EXPECT_EQ(k, -3.5f) << done;
    }
  }
  EXPECT_NEAR(f.GetCoefficients().a, AllpassA(330.0, 48000.0), 1e-9);
  EXPECT_EQ(f.GetCoefficients().k, -3.5f);
  (void)sub;
}

TEST(OvraneLadder, CutoffStaysBelowNyquist) {
  // 20 kHz at 32 kHz: the coefficient is taken at 0.49 × the rate.
  const AllpassPair p = ComputeAllpassCoefficient(20000.0f, -1.0, 32000.0);
  EXPECT_NEAR(p.a, AllpassA(0.49 * 32000.0, 32000.0), 1e-12);
  EXPECT_GT(p.a, -1.0);
  EXPECT_LT(p.a, 1.0);
  EXPECT_EQ(p.k, -1.0);
  // At 44.1 kHz and up the top of the range is untouched.
  EXPECT_EQ(ComputeAllpassCoefficient(20000.0f, 0.0, 44100.0).a, AllpassA(20000.0, 44100.0));
  // A loud, resonant signal at a low rate stays finite.
  LadderFilter f = MakeFilter(22050.0, 20000.0f, -3.5f);
  std::vector<float> x(4096);
  for (size_t i = 0; i < x.size(); ++i) x[i] = (i / 7) % 2 ? 1.0f : -1.0f;
  float* channels[1] = {x.data()};
  LadderState state;
  ControlPair sub[200];
  f.ProcessSegment(channels, nullptr, nullptr, {std::log2(20000.0f), 0.0f}, {1.0f, 0.0f}, sub,
                   &state, 1, 4096, 0, false, false);
  for (float v : x) ASSERT_TRUE(std::isfinite(v));
}

// Modulated controls run in 32-frame sub-blocks whose controls come from the rows.
TEST(OvraneLadder, SubBlockControlsFollowTheRows) {
  std::vector<float> cutoffRow(70), resonanceRow(70);
  for (int i = 0; i < 70; ++i) {
    cutoffRow[size_t(i)] = 10.0f + i * 0.01f;
    resonanceRow[size_t(i)] = 0.5f;
  }
  ControlPair pairs[3];
  MakeSubBlockControls({12.0f, 0.0f}, {0.25f, 0.001f}, cutoffRow.data(), resonanceRow.data(), 3, 6,
                       10, true, false, pairs);
  for (int i = 0; i < 3; ++i) {
    const int e = i == 2 ? 6 : 32;
    EXPECT_NEAR(pairs[i].cutoff, std::exp2(10.0 + 0.32 * i), 1e-3);
    EXPECT_NEAR(pairs[i].cutoff + e * pairs[i].cutoffChange, std::exp2(10.0 + 0.32 * i + 0.01 * e),
                2e-3);
    const float r = 0.25f + (10 + 32 * i) * 0.001f;  // the plain resonance ramp
    EXPECT_NEAR(pairs[i].k, -3.5f * r, 1e-6f);
    EXPECT_NEAR(pairs[i].kChange, -3.5f * 0.001f, 1e-6f);
  }
  // The segment's one pair: a straight line in hertz to the frame after the segment.
  const ControlPair one = MakeControlPair({10.0f, 0.01f}, {0.5f, 0.0f}, 100, 20);
  EXPECT_NEAR(one.cutoff, std::exp2(10.2), 1e-3);
  EXPECT_NEAR(one.cutoff + 100 * one.cutoffChange, std::exp2(11.2), 1e-2);
  EXPECT_EQ(one.k, -1.75f);
  EXPECT_EQ(one.kChange, 0.0f);
}

// A control that is not a number, given as the target or left as the current value, neither
// stops the ramps nor stays in them: the next good target is reached as from anywhere else.
TEST(OvraneRamps, ValuesThatAreNotNumbersPassThrough) {
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    float start;
    RampPair bad;
  } cases[] = {
      {"a NaN target", 1000.0f, {nan, 0.0f}},
      {"a NaN target with a change", 1000.0f, {nan, 2.0f}},
      {"a NaN change", 1000.0f, {2000.0f, nan}},
      {"a NaN current value", nan, {1000.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    RampEntry e;
    e.maxChange = 39.0625f;
    e.longestPiece = 128;
    InitSmoothedValue(e, c.start);
    for (const RampPair& target : {c.bad, RampPair{1000.0f, 0.0f}, RampPair{900.0f, 0.0f}}) {
      ParamRamps::SetTargets(&e, &target, 512, 1);
      for (int32_t done = 0; done < 512;) {
        RampPair now{};
        bool changed = false;
        const int32_t piece = ParamRamps::Step(&e, &now, 1, changed);
        ASSERT_GE(piece, 1) << c.what;
        ASSERT_LE(piece, 512 - done) << c.what;
        ParamRamps::Advance(&e, piece, 1);
        done += piece;
      }
    }
    EXPECT_EQ(e.current, 900.0f) << c.what;
  }
}
