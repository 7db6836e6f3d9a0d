// The trigger's threshold curve and hysteresis, how it cuts a slice into segments, and the
// level analysis that feeds it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelAnalysis.h"
#include "LogCurve.h"
#include "Modulators.h"
#include "OvraneBass.h"
#include "Trigger.h"

using namespace ovrane;

namespace {
const LogCurve kTriggerCurve =
    LogCurve::FromRange(0.004568241469816273, 0.25406824146981627, 0.004068241469816273);
}

TEST(OvraneTrigger, ThresholdCurve) {
  const std::pair<float, float> points[] = {{0.0f, 0.0005f}, {0.5f, 0.03f}, {1.0f, 0.25f}};
  for (auto [v, threshold] : points) {
    const RampPair r = ComputeLogRamp(kTriggerCurve, {v, 0.0f}, 64);
    EXPECT_NEAR(r.value, threshold, threshold * 1e-4) << v;
    EXPECT_NEAR(r.change, 0.0f, 1e-9f);  // the end is taken in double, the start in float
  }
  // A moving value: a straight line from its curve value to the curve at frame n.
  const RampPair moving = ComputeLogRamp(kTriggerCurve, {0.0f, 1.0f / 100.0f}, 100);
  EXPECT_NEAR(moving.value + 100 * moving.change, 0.25f, 1e-5f);
}

// The voice's own curves at 0, 0.5 and 1; the master volume's 0 is exactly silence.
TEST(OvraneLogCurves, ValuesAtTheEnds) {
  struct Row {
    const LogCurve& curve;
    double at0, atHalf, at1;
  };
  const Row rows[] = {{OvraneBass::kMasterVolumeCurve, 0.0, 1.0, 7.94},
                      {Modulators::kEnvelopeTimeCurve, 100.0, 1000.0, 3000.0},
                      {OvraneBass::kTriggerCurve, 0.0005, 0.03, 0.25}};
  for (const Row& r : rows) {
    EXPECT_NEAR(r.curve(0.0), r.at0, r.at1 * 1e-12);
    EXPECT_NEAR(r.curve(0.5), r.atHalf, r.at1 * 1e-12);
    EXPECT_NEAR(r.curve(1.0), r.at1, r.at1 * 1e-12);
  }
  EXPECT_EQ(OvraneBass::kMasterVolumeCurve(0.0), 0.0);
}

TEST(OvraneTrigger, SilenceNeverOpensTheGate) {
  for (float trigger : {0.0f, 0.5f, 1.0f}) {
    LevelAnalysis analysis(48000.0);
    std::vector<float> zeros(256, 0.0f), level(256), pos(256), neg(256);
    const float* in = zeros.data();
    float *l = level.data(), *p = pos.data(), *q = neg.data();
    AnalysisState state;
    uint8_t started = 0;
    GateState gate;
    uint8_t readBack = 9;
    const RampPair params[1] = {{trigger, 0.0f}};
    for (int slice = 0; slice < 20; ++slice) {
      analysis.Process(&in, nullptr, nullptr, &l, &p, &q, nullptr, {1, 0}, 1, 256, &state, false,
                       false, false, started);
      const TriggerResult r =
          DetectTrigger(level.data(), params, 256, 0, gate, readBack, kTriggerCurve);
      EXPECT_EQ(r.length, 256);
      EXPECT_EQ(r.changed, 0);
      EXPECT_EQ(readBack, 0);
    }
  }
}

// A level that crosses the threshold and falls back cuts three segments; the second and third
// start with the change flag; equal to the threshold does not open, half of it does not close.
TEST(OvraneTrigger, CrossingsCutSegments) {
  const RampPair params[1] = {{0.5f, 0.0f}};
  const float t = ComputeLogRamp(kTriggerCurve, params[0], 100).value;
  std::vector<float> level(100, 0.0f);
  for (int i = 20; i < 60; ++i) level[size_t(i)] = 0.05f;
  for (int i = 60; i < 100; ++i) level[size_t(i)] = 0.5f * t;  // exactly half: stays open...
  for (int i = 80; i < 100; ++i) level[size_t(i)] = 0.01f;     // ...until below it
  level[10] = t;                                               // exactly the threshold
  GateState gate;
  uint8_t readBack = 0;
  struct Expected {
    int32_t length;
    uint8_t changed, openAfter;
  };
  const Expected expected[] = {{20, 0, 1}, {60, 1, 0}, {20, 1, 0}};
  int32_t m = 0;
  for (const Expected& e : expected) {
    const TriggerResult r =
        DetectTrigger(level.data(), params, 100 - m, m, gate, readBack, kTriggerCurve);
    EXPECT_EQ(r.length, e.length) << "segment at " << m;
    EXPECT_EQ(r.changed, e.changed) << "segment at " << m;
    EXPECT_EQ(gate.open, e.openAfter) << "segment at " << m;
    m += r.length;
  }
  EXPECT_EQ(m, 100);
  EXPECT_EQ(readBack, 0);  // the gate as the last segment began
}

TEST(OvraneTrigger, GateOpenAtTheSliceStart) {
  const RampPair params[1] = {{0.0f, 0.0f}};  // threshold 0.0005
  std::vector<float> level(10, 0.001f);
  GateState gate;
  uint8_t readBack = 0;
  TriggerResult r = DetectTrigger(level.data(), params, 10, 0, gate, readBack, kTriggerCurve);
  EXPECT_EQ(r.changed, 1);
  EXPECT_EQ(r.length, 10);
  EXPECT_EQ(readBack, 1);
  // The next slice: no change; the gate persists.
  r = DetectTrigger(level.data(), params, 10, 0, gate, readBack, kTriggerCurve);
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(gate.open, 1);
}

namespace {
struct GateChanges {
  std::vector<int32_t> opened, closed;
};

// Runs one slice through the trigger the way the voice does, segment by segment, and lists the
// frames where the gate opened and closed.
GateChanges RunSlice(const std::vector<float>& level, RampPair triggerLevel) {
  const int32_t count = static_cast<int32_t>(level.size());
  const RampPair params[1] = {triggerLevel};
  GateState gate;
  uint8_t readBack = 0;
  GateChanges changes;
  auto note = [&](int32_t frame, uint8_t open) {
    (open ? changes.opened : changes.closed).push_back(frame);
  };
  for (int32_t m = 0; m < count;) {
    const uint8_t wasOpen = gate.open;
    const TriggerResult r =
        DetectTrigger(level.data(), params, count - m, m, gate, readBack, kTriggerCurve);
    if (m == 0 && readBack != wasOpen) note(0, readBack);
    if (r.length < 1 || r.length > count - m) {
      ADD_FAILURE() << "segment of " << r.length << " at " << m;
      break;
    }
    m += r.length;
    if (m < count) note(m, gate.open);
  }
  return changes;
}

std::vector<float> Levels(std::initializer_list<std::pair<int32_t, float>> runs) {
  std::vector<float> level;
  for (auto [frames, value] : runs) level.insert(level.end(), size_t(frames), value);
  return level;
}
}  // namespace

// The threshold at a frame is the trigger level's curve at that frame, taken as a straight line
// over what is left of the slice: 0.0005 at 0, 0.03 at 0.5, 0.25 at 1, and never below the
// curve's value at the lowest trigger level passed through. The frames below follow from those
// values.
TEST(OvraneTrigger, AutomatedLevelMovesTheThreshold) {
  struct Row {
    const char* what;
    float value, change;
    std::vector<float> level;
    std::vector<int32_t> opened, closed;
  };
  const Row rows[] = {
      // Steady level: 0.03 to open, 0.015 to close, in every segment.
      {"steady",
       0.5f,
       0.0f,
       Levels({{20, 0.0f}, {40, 0.05f}, {20, 0.01f}, {20, 0.05f}}),
       {20, 80},
       {60}},
      // Rising 0 to 1 over 100 frames: 0.0005 + 0.002495·k, half of it passes 0.1 at frame 80;
      // from there the trigger level is above 0.8, a threshold of at least 0.11, above 0.1.
      {"rising, closes for good", 0.0f, 0.01f, Levels({{100, 0.1f}}), {0}, {80}},
      // Falling 1 to 0: 0.25 - 0.002495·k falls below 0.05 at frame 81; then it only falls.
      {"falling, first segment", 1.0f, -0.01f, Levels({{100, 0.05f}}), {81}, {}},
      // Falling to 0 over the slice: silence after the note closes the gate and keeps it shut.
      {"falling, silence", 1.0f, -1.0f / 256, Levels({{100, 0.3f}, {156, 0.0f}}), {0}, {100}},
      {"falling, silence, long slice",
       1.0f,
       -1.0f / 4800,
       Levels({{100, 0.3f}, {4700, 0.0f}}),
       {0},
       {100}},
      // Rising to 1 over the slice: past frame 200 the trigger level is above 0.78, a threshold
      // of at least 0.1, which 0.05 stays under.
      {"rising, quiet late", 0.0f, 1.0f / 256, Levels({{200, 0.3f}, {56, 0.05f}}), {0}, {200}},
  };
  for (const Row& row : rows) {
    const GateChanges c = RunSlice(row.level, {row.value, row.change});
    EXPECT_EQ(c.opened, row.opened) << row.what;
    EXPECT_EQ(c.closed, row.closed) << row.what;
  }
}

TEST(OvraneLevelAnalysis, FollowersTrackAndDecay) {
  const double rate = 48000.0;
  LevelAnalysis analysis(rate);
  EXPECT_EQ(analysis.holdFrames, 1200);
  const int32_t n = 4800;
  std::vector<float> loud(n), level(n), pos(n), neg(n), kp(n), kn(n), follower(n);
  for (int32_t i = 0; i < n; ++i)
    loud[size_t(i)] = float(0.9 * std::sin(2 * M_PI * 100 * i / rate));
  const float* in = loud.data();
  float *l = level.data(), *p = pos.data(), *q = neg.data(), *pk = kp.data(), *nk = kn.data();
  AnalysisState state;
  uint8_t started = 0;
  // Full sensitivity: the follower output never exceeds 1.
  analysis.Process(&in, &pk, &nk, &l, &p, &q, follower.data(), {6.0f, 0.0f}, 1, n, &state, true,
                   false, true, started);
  EXPECT_EQ(started, 1);
  for (float f : follower) ASSERT_LE(f, 1.0f);
  EXPECT_EQ(follower.back(), 1.0f);
  EXPECT_NEAR(kp.back(), 0.9f, 0.01f);  // peaks of the note
  EXPECT_NEAR(kn.back(), -0.9f, 0.01f);
  EXPECT_NEAR(level.back(), 0.9 * 2 / M_PI, 0.1);  // mean of |x|
  // Silence: everything falls towards 0; the trackers let their peaks decay once below 0.007.
  std::vector<float> silence(n, 0.0f);
  in = silence.data();
  for (int k = 0; k < 10; ++k)
    analysis.Process(&in, &pk, &nk, &l, &p, &q, follower.data(), {6.0f, 0.0f}, 1, n, &state, true,
                     true, true, started);
  EXPECT_LT(level.back(), 1e-6f);
  EXPECT_LT(pos.back(), 1e-6f);
  EXPECT_GT(neg.back(), -1e-6f);
  EXPECT_LT(kp.back(), 0.001f);
  EXPECT_GT(kn.back(), -0.001f);
  EXPECT_LT(follower.back(), 0.01f);
}
