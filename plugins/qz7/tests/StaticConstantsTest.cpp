#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Numpy.h"
#include "qz7/model/PitchScale.h"
#include "qz7/model/StaticConstants.h"
#include "win/Clock.h"

namespace {

TEST(StaticConstants, FrequencyValues) {
  EXPECT_EQ(0.0f, qz7::kFrequencyRange.scaleOf0Hz);
  EXPECT_EQ(1.0f, qz7::kFrequencyRange.scaleOf22000Hz);
  EXPECT_EQ(0.81272888f, qz7::kFrequencyRange.scaleOf7000Hz);
  EXPECT_EQ(22000.0f, qz7::kFrequencyRange.topFrequency);
  EXPECT_EQ(0.0f, qz7::kFrequencyRange.zero);
  EXPECT_NEAR(7000.0f, PitchScaleToFrequency(qz7::kFrequencyRange.scaleOf7000Hz), 7000 * 2e-7);
  EXPECT_EQ(FrequencyToPitchScale(10), qz7::kPitchScaleOf10Hz);
  EXPECT_EQ(0.49999303f, qz7::kPitchScaleOf1000Hz);
  EXPECT_EQ(0.98438424f, qz7::kPitchScaleOf20000Hz);
  EXPECT_NEAR(10.0f, PitchScaleToFrequency(qz7::kPitchScaleOf10Hz), 1e-4);
}

// The float products -25 and +25 times the double 1/1200 as a float, and their powers of two
// correctly rounded to float.
TEST(StaticConstants, DetuneRatiosAndLogLevel) {
  vexatest::Numpy np;
  ASSERT_EQ(0, np.Run(R"(
k = np.float32(1.0 / 1200.0)
p = np.array([np.float32(-25) * k, np.float32(25) * k], dtype=np.float32)
np.exp2(p.astype(np.float64)).astype(np.float32).tofile(d + 'r')
np.array([np.log(10.0 ** -9.2)]).tofile(d + 'l')
)"));
  const auto ratios = np.Read<float>("r");
  ASSERT_EQ(2u, ratios.size());
  EXPECT_EQ(ratios[0], qz7::kDetuneDown);
  EXPECT_EQ(ratios[1], qz7::kDetuneUp);
  EXPECT_NEAR(0.98566, qz7::kDetuneDown, 1e-5);
  EXPECT_NEAR(1.01455, qz7::kDetuneUp, 1e-5);
  EXPECT_NEAR(1.0f, qz7::kDetuneDown * qz7::kDetuneUp, 2 * std::numeric_limits<float>::epsilon());
  EXPECT_DOUBLE_EQ(np.Read<double>("l").at(0), qz7::kSilenceLogLevel);
  EXPECT_NEAR(-21.18378, qz7::kSilenceLogLevel, 1e-5);
}

TEST(StaticConstants, GraphsColoursAndIdentifiers) {
  EXPECT_FLOAT_EQ(14.3f, qz7::kLFOGraphTop);
  EXPECT_FLOAT_EQ(-3.3f, qz7::kLFOGraphBottom);
  const float envelope[9] = {0, 0, 1, 2, 0, 1, 3, 4, 4};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(envelope[i], qz7::kEnvelopeGraphIndices[i]) << i;

  const float colours[3][4] = {
      {0, 1, 0, 1}, {0, 0.6f, 0, 1}, {0.15234375f, 0.39453125f, 0.15234375f, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(colours[i][0], qz7::kModulationColours[i].red);
    EXPECT_EQ(colours[i][1], qz7::kModulationColours[i].green);
    EXPECT_EQ(colours[i][2], qz7::kModulationColours[i].blue);
    EXPECT_EQ(colours[i][3], qz7::kModulationColours[i].alpha);
  }

  const uint8_t idleChore[16] = {0xA9, 0x4F, 0xDC, 0x15, 0x2B, 0x55, 0x11, 0xD8,
                                 0x82, 0x63, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
  ASSERT_TRUE(qz7::kVexaIdleChoreUUID);
  EXPECT_EQ(0, std::memcmp(idleChore, qz7::kVexaIdleChoreUUID->bytes, 16));

  EXPECT_EQ(u"com.vexasystems.plugin", qz7::kEditorWindowClassName);
  EXPECT_EQ(2u, qz7::kEditorWindowClassStyle);

  int64_t now = 0;
  win::QueryPerformanceCounter(&now);
  EXPECT_GT(qz7::kLoadTimeStamp, 0);
  EXPECT_LE(qz7::kLoadTimeStamp, now);
}

}  // namespace
