// The drive stage against the clipped cubic written with a plain clamp in double precision, over
// every processing variant, with ramps that cross block ends or end inside a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "qz7/engine/voice/VoiceDrive.h"

using VEXA_QXR_Lumora::VoiceDrive;

namespace {

double Reference(double x, double amount) {
  const double a = amount <= 0.1 ? 1.0 : 10.0 * amount;
  const double b = amount <= 0.1 ? 3.5 * amount : 0.35;
  const double c = std::clamp(a * x, -1.0, 1.0);
  return c - b * c * c * c;
}

std::vector<float> Ramp(int32_t n, float from, float to) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = from + (to - from) * i / (n - 1);
  return v;
}

// Runs one variant over four channel signals in blocks; channels a variant lacks stay as given.
std::array<std::vector<float>, 4> RunVariant(int variant, VoiceDrive& d,
                                             const std::array<std::vector<float>, 4>& in,
                                             int32_t block) {
  std::array<std::vector<float>, 4> out = in, src = in;
  const auto n = static_cast<int32_t>(in[0].size());
  for (int32_t p = 0; p < n; p += block) {
    const int32_t k = std::min(block, n - p);
    auto o = [&](int c) { return out[static_cast<size_t>(c)].data() + p; };
    auto s = [&](int c) { return src[static_cast<size_t>(c)].data() + p; };
    switch (variant) {
      case 0: d.ProcessMono(k, o(0)); break;
      case 1: d.ProcessMonoTo(k, s(0), o(0)); break;
      case 2: d.ProcessStereo(k, o(0), o(1)); break;
      case 3: d.ProcessStereoTo(k, s(0), s(1), o(0), o(1)); break;
      default: d.ProcessQuad(k, o(0), o(1), o(2), o(3)); break;
    }
  }
  return out;
}

constexpr int kChannelsOf[5] = {1, 1, 2, 2, 4};

std::array<std::vector<float>, 4> Inputs(int32_t n) {
  return {Ramp(n, -1.2f, 1.2f), Ramp(n, 0.9f, -0.3f), Ramp(n, 0.05f, 0.2f), Ramp(n, -0.5f, 0.5f)};
}

}  // namespace

TEST(VoiceDriveLaw, SoftClipAtFixedAmounts) {
  struct Case {
    float amount, x, y;
  } cases[] = {{0.05f, 0.5f, 0.478125f}, {1.0f, 1.0f, 0.65f},
               {1.0f, -1.0f, -0.65f},    {1.0f, 0.1f, 0.65f},
               {1.0f, -0.1f, -0.65f},    {0.5f, 0.1f, 0.45625f},
               {0.1f, 2.0f, 0.65f},      {0.08f, -0.7f, -0.7f + 0.28f * 0.343f}};
  for (const Case& c : cases) {
    VoiceDrive d;
    d.SetLevel(c.amount, 0);
    float x = c.x;
    d.ProcessMono(1, &x);
    EXPECT_NEAR(x, c.y, 1e-6) << c.amount << " " << c.x;
    EXPECT_NEAR(x, Reference(c.x, c.amount), 1e-6);
  }
  VoiceDrive d;
  d.SetLevel(0.05f, 0);
  EXPECT_EQ(d.GetGain(), 1.0f);
  EXPECT_FLOAT_EQ(d.GetCoefficient(), 0.175f);
}

// Amount 0 without a ramp passes every variant's samples bit for bit.
TEST(VoiceDriveLaw, AmountZeroIsBypassed) {
  const auto in = Inputs(37);
  for (int v = 0; v < 5; ++v) {
    VoiceDrive d;
    const auto out = RunVariant(v, d, in, 37);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out[static_cast<size_t>(c)], in[static_cast<size_t>(c)]);
  }
}

// 0 → 1 over 64 samples in blocks of 16 (each block continues the amounts, the fifth is static
// with the last ramped sample's law), and over 40 samples in blocks of 64 (the ramp ends inside
// the block); every variant gives the same samples per channel.
TEST(VoiceDriveRamp, AmountsContinueAcrossBlocksAndEndInsideThem) {
  struct Case {
    int32_t ramp, block, total;
  } cases[] = {{64, 16, 80}, {40, 64, 64}, {40, 7, 90}};
  for (const Case& c : cases) {
    const auto in = Inputs(c.total);
    for (int v = 0; v < 5; ++v) {
      VoiceDrive d;
      d.SetLevel(1.0f, c.ramp);
      const auto out = RunVariant(v, d, in, c.block);
      for (int ch = 0; ch < kChannelsOf[v]; ++ch) {
        for (int32_t i = 0; i < c.total; ++i) {
          const double amount = std::min(i, c.ramp - 1) / static_cast<double>(c.ramp);
          const size_t s = static_cast<size_t>(i);
          ASSERT_NEAR(out[static_cast<size_t>(ch)][s],
                      Reference(in[static_cast<size_t>(ch)][s], amount), 2e-6)
              << c.ramp << "/" << c.block << " variant " << v << " channel " << ch << " at " << i;
        }
      }
      EXPECT_EQ(d.Amount().value, 1.0f);
      EXPECT_EQ(d.Amount().increment, 0.0f);
    }
  }
}

TEST(VoiceDriveRamp, SameTargetWhileRampingChangesNothing) {
  VoiceDrive d;
  d.SetLevel(0.5f, 100);
  std::vector<float> x(30, 0.3f);
  d.ProcessMono(30, x.data());
  d.SetLevel(0.5f, 100);
  EXPECT_EQ(d.Amount().remaining, 70);
  EXPECT_FLOAT_EQ(d.Amount().increment, 0.005f);
  EXPECT_FLOAT_EQ(d.Amount().value, 0.15f);
}
