#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Numpy.h"
#include "qz7/model/PitchScale.h"

namespace {

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// numpy reproduces every step in float32 and float64 as the scale defines it; both directions
// must agree to the bit over the whole range.
TEST(PitchScale, MatchesNumpyStepByStep) {
  std::vector<float> hz = {0, 1, 10, 20, 50, 100, 440, 999.99f, 1000, 7000, 20000, 22000};
  std::vector<float> scale = {0, 1e-6f, 0.1f, 0.25f, 0.5f, 0.75f, 0.81272888f, 0.99f, 1};
  std::mt19937 random(97);
  for (int i = 0; i < 4000; ++i) {
    hz.push_back(std::uniform_real_distribution<float>(0, 22000)(random));
    scale.push_back(std::uniform_real_distribution<float>(0, 1)(random));
  }
  vexatest::Numpy np;
  np.Write("hz", hz);
  np.Write("scale", scale);
  ASSERT_EQ(0, np.Run(R"(
f32 = np.float32
c0 = f32(8.7845)
span = np.exp2(np.float64(c0)) - 1.0
c1 = f32(22000.0 / span); c2 = f32(1) / c0; c3 = f32(span / 22000.0)
np.array([c0, c1, c2, c3], dtype=f32).tofile(d + 'constants')
hz = np.fromfile(d + 'hz', dtype=f32)
x = np.fromfile(d + 'scale', dtype=f32)
(np.log2((hz * c3).astype(np.float64) + 1.0) * np.float64(c2)).astype(f32).tofile(d + 'to_scale')
p = (x * c0).astype(np.float64)
(np.exp2(p) * np.float64(c1) - np.float64(c1)).astype(f32).tofile(d + 'to_hz')
)"));
  const auto constants = np.Read<float>("constants");
  const PitchScaleConstants& c = GetPitchScaleConstants();
  ASSERT_EQ(4u, constants.size());
  EXPECT_EQ(Bits(constants[0]), Bits(c.c0));
  EXPECT_EQ(0x410C8D50u, Bits(c.c0));
  EXPECT_EQ(Bits(constants[1]), Bits(c.c1));
  EXPECT_EQ(Bits(constants[2]), Bits(c.c2));
  EXPECT_EQ(Bits(constants[3]), Bits(c.c3));

  const auto toScale = np.Read<float>("to_scale");
  const auto toHz = np.Read<float>("to_hz");
  ASSERT_EQ(hz.size(), toScale.size());
  ASSERT_EQ(scale.size(), toHz.size());
  int mismatches = 0;
  for (size_t i = 0; i < hz.size(); ++i)
    if (Bits(FrequencyToPitchScale(hz[i])) != Bits(toScale[i]) && ++mismatches < 5)
      ADD_FAILURE() << hz[i] << " Hz: " << FrequencyToPitchScale(hz[i]) << " vs " << toScale[i];
  for (size_t i = 0; i < scale.size(); ++i)
    if (Bits(PitchScaleToFrequency(scale[i])) != Bits(toHz[i]) && ++mismatches < 10)
      ADD_FAILURE() << scale[i] << ": " << PitchScaleToFrequency(scale[i]) << " Hz vs " << toHz[i];
  EXPECT_EQ(0, mismatches);
}

TEST(PitchScale, WorkedValues) {
  const struct {
    float hz, scale;
  } rows[] = {{0, 0},
              {20, 0.055255078f},
              {100, 0.18041691f},
              {440, 0.37482616f},
              {1000, 0.49999303f},
              {7000, 0.81272888f},
              {20000, 0.98438424f},
              {22000, 1.0f}};
  for (const auto& r : rows) EXPECT_EQ(r.scale, FrequencyToPitchScale(r.hz)) << r.hz;
  EXPECT_EQ(0.0f, PitchScaleToFrequency(0));
  EXPECT_NEAR(1000.0446, PitchScaleToFrequency(0.5f), 1e-4);
  EXPECT_EQ(22000.0f, PitchScaleToFrequency(1));
  EXPECT_EQ(6999.9995f, PitchScaleToFrequency(FrequencyToPitchScale(7000)));
  // Logarithmic above about c1 Hz: an octave up there adds nearly 1/c0.
  EXPECT_NEAR(1 / 8.7845, FrequencyToPitchScale(8000) - FrequencyToPitchScale(4000), 2e-3);
}

}  // namespace
