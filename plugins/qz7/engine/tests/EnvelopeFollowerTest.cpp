// The follower's own rules; its step response is checked against scipy in voice_oracle_test.py.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qz7/engine/voice/EnvelopeFollower.h"

using namespace VEXA_QXR_Lumora;

TEST(EnvelopeFollowerRules, SilenceStereoMagnitudeAndZeroTimes) {
  EnvelopeFollower f;
  f.SetSampleRate(48000.0f);
  EXPECT_NEAR(f.Input().coefficient, std::exp(-1000.0 / 48000), 1e-7);
  EXPECT_NEAR(f.Attack().coefficient, std::exp(-3000.0 / (10 * 48000.0)), 1e-7);
  EXPECT_NEAR(f.Release().coefficient, std::exp(-3000.0 / (100 * 48000.0)), 1e-7);

  const std::vector<float> zeros(64, 0.0f);
  EnvelopeFollowerState st;
  f.ProcessMono(64, 0, zeros.data(), st);
  EXPECT_EQ(st.s, 0.0f);
  EXPECT_EQ(st.e3, 0.0f);

  // Opposite signs on the two sides follow the larger magnitude, from the given index on.
  std::vector<float> left(80), right(80), mono(80);
  for (int i = 0; i < 80; ++i) {
    left[static_cast<size_t>(i)] = 0.3f * std::sin(0.1f * i);
    right[static_cast<size_t>(i)] = -0.8f * std::sin(0.1f * i);
    mono[static_cast<size_t>(i)] = 0.8f * std::sin(0.1f * i);
  }
  left[0] = right[0] = mono[0] = 1e9f;  // before the first index: never read
  EnvelopeFollowerState a, b;
  f.ProcessStereo(79, 1, left.data(), right.data(), a);
  f.ProcessMono(79, 1, mono.data(), b);
  EXPECT_EQ(a.e3, b.e3);
  EXPECT_GT(a.e3, 0.0f);
  EXPECT_LT(a.e3, 0.8f);

  // Times of 0 count as one sample: the stages take the smoothed input at once.
  f.SetAttackTime(0.0f);
  f.SetReleaseTime(0.0f);
  EXPECT_LT(f.Attack().coefficient, 1e-30f);
  EnvelopeFollowerState c;
  const std::vector<float> ones(5, 1.0f);
  f.ProcessMono(5, 0, ones.data(), c);
  EXPECT_EQ(c.e1, c.s);
  EXPECT_EQ(c.e3, c.s);
}
