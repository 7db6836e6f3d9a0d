// An LFO's delay and linear fade-in, stepped once per control period.
#include <gtest/gtest.h>

#include "qz7/engine/filters/DelayedRamp.h"

using namespace VEXA_QXR_Lumora;

TEST(DelayedRamp, DelayThenLinearRise) {
  struct Case {
    float rate, delayMs, rampMs;
    int zeros;   // calls returning 0
    int rising;  // calls until the level reaches 1
  };
  for (const Case c : {Case{1000.0f, 100.0f, 8.0f, 100, 8}, Case{1000.0f, 0.0f, 0.0f, 0, 1},
                       Case{1000.0f, 0.4f, 0.5f, 1, 1}, Case{344.53125f, 250.0f, 1000.0f, 87, 345},
                       Case{1000.0f, 5000.0f, 1024.0f, 5000, 1024}}) {
    DelayedRamp r;
    r.SetDelay(c.delayMs);
    r.SetRampTime(c.rampMs);
    r.SetSampleRate(c.rate);  // rescales both from the stored times
    int32_t counter = r.DelayPeriods();
    float level = 0.0f;
    int zeros = 0;
    while (r.Step(counter, level) == 0.0f) ++zeros;
    EXPECT_EQ(zeros, c.zeros) << c.delayMs;
    EXPECT_FLOAT_EQ(level, std::min(1.0f, r.Increment()));
    int rising = 1;
    float last = level;
    while (level < 1.0f) {
      const float y = r.Step(counter, level);
      EXPECT_GT(y, last);
      last = y;
      ++rising;
    }
    EXPECT_EQ(rising, c.rising) << c.rampMs;
    EXPECT_EQ(r.Step(counter, level), 1.0f);
  }
}

TEST(DelayedRamp, UpdateRateRescalesStoredTimes) {
  DelayedRamp r;
  r.SetDelay(100.0f);
  r.SetRampTime(20.0f);
  EXPECT_EQ(r.DelayPeriods(), 1);  // 0.1 period at the initial rate of 1, rounded up
  EXPECT_EQ(r.RampPeriods(), 1.0f);
  r.SetSampleRate(1000.0f);
  EXPECT_EQ(r.DelayPeriods(), 100);
  EXPECT_EQ(r.RampPeriods(), 20.0f);
  EXPECT_FLOAT_EQ(r.Increment(), 0.05f);
  r.SetSampleRate(500.0f);
  EXPECT_EQ(r.DelayPeriods(), 50);
  EXPECT_EQ(r.RampPeriods(), 10.0f);
  // Counter exhausted and level at 1: stays 1; a pending counter holds the level.
  int32_t counter = 0;
  float level = 1.0f;
  EXPECT_EQ(r.Step(counter, level), 1.0f);
  counter = 2;
  level = 0.5f;
  EXPECT_EQ(r.Step(counter, level), 0.0f);
  EXPECT_EQ(level, 0.5f);
  EXPECT_EQ(counter, 1);
}
