#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

#include "core/dsp/FilterRoutines.h"

// The coefficient's defining property, computed independently of the closed form: the
// one-pole low-pass H(z) = (1 - a) / (1 - a·z⁻¹) is at half power (-3 dB) at w.
TEST(FilterRoutines, OnePoleCoefficientPutsTheHalfPowerPointAtW) {
  const double pi = 3.14159265358979323846;
  float previous = 1.0f;
  for (int i = 1; i <= 64; ++i) {
    float w = float(pi * i / 64.0);
    float a = OnePoleCoefficient(w);
    ASSERT_GE(a, 0.0f);
    ASSERT_LE(a, 1.0f);
    EXPECT_LT(a, previous) << "decreasing in w, at " << w;
    previous = a;
    std::complex<double> z = std::polar(1.0, double(w));
    double gain = std::norm((1.0 - a) / (1.0 - double(a) / z));
    EXPECT_NEAR(0.5, gain, 2e-4) << "w = " << w;
  }
  EXPECT_EQ(1.0f, OnePoleCoefficient(0.0f));
  EXPECT_NEAR(3.0 - std::sqrt(8.0), OnePoleCoefficient(float(pi)), 1e-6);
  // Small angles: the -3 dB point of a near-unity pole is where a resolves in float.
  float small = OnePoleCoefficient(0.01f);
  EXPECT_NEAR(1.0 - 0.01, small, 1e-3);
}

// Slow poles at high sample rates: 10 Hz at 384 kHz is w ≈ 1.6e-4, where cos w is 1 in
// float. The pole must still sit below 1 with its half-power point at w.
TEST(FilterRoutines, OnePoleCoefficientAtAnglesWhereCosineRoundsToOne) {
  const double twoPi = 6.28318530717958;
  const struct {
    double hertz, rate;
  } rows[] = {{10, 260000}, {10, 384000}, {12, 384000}, {20, 768000}, {10, 768000}, {1, 48000}};
  for (const auto& row : rows) {
    const float w = float(twoPi * row.hertz / row.rate);
    ASSERT_EQ(1.0f, std::cos(w)) << row.hertz << " Hz at " << row.rate << " Hz";
    const float a = OnePoleCoefficient(w);
    EXPECT_LT(a, 1.0f) << row.hertz << " Hz at " << row.rate << " Hz";
    std::complex<double> z = std::polar(1.0, double(w));
    double gain = std::norm((1.0 - a) / (1.0 - double(a) / z));
    EXPECT_NEAR(0.5, gain, 2e-3) << row.hertz << " Hz at " << row.rate << " Hz";
  }
}

TEST(FilterRoutines, StateInitialisation) {
  FilterChannelState<4> state;
  std::memset(&state, 0x55, sizeof state);
  InitFilterChannelState(state);
  for (float v : state.values) EXPECT_EQ(0.0f, v);
  uint32_t bits;
  std::memcpy(&bits, &state.lastParam, 4);
  EXPECT_EQ(0x7F7FFFFFu, bits);
  EXPECT_EQ(2147483647, state.lastIndex);

  SmoothedValue s{1, 2, 3};
  InitSmoothedValue(s, 0.75f);
  EXPECT_EQ(0.0f, s.current);
  EXPECT_EQ(0.0f, s.intermediate);
  EXPECT_EQ(0.75f, s.target);
}
