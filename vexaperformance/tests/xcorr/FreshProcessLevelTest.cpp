// A process that never touches the level hook runs the level-0 cross-correlation: the library
// selects level 0 whatever the processor has, although the other slots now hold their own
// entries (whose sums differ from level 0's in the last bits).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Signals.h"
#include "VexaPerformance/VexaPerformance.h"
#include "levels/CpuLevels.h"
#include "xcorr/CrossCorrelation.h"

namespace vexaperf {
namespace {

TEST(FreshProcess, ExportedCrossCorrelationRunsLevelZero) {
  EXPECT_EQ(g_cpuLevel, 0);
  const auto a = vexatest::RandomSignal<float>(1000, 5), b = vexatest::RandomSignal<float>(1200, 6);
  const auto c = vexatest::RandomSignal<double>(1000, 7),
             d = vexatest::RandomSignal<double>(1200, 8);
  for (int32_t n : {200, 1100}) {  // direct, transform road
    std::vector<float> got(n), want(n), other(n);
    VexaPerformance::CrossCorrelation(a.data(), a.size(), b.data(), b.size(), got.data(),
                                      got.size());
    ASSERT_EQ(CrossCorrelationF32_L0(a.data(), 1000, b.data(), 1200, want.data(), n, 0), 0);
    EXPECT_EQ(0, std::memcmp(got.data(), want.data(), n * sizeof(float))) << n;
    std::vector<double> gotD(n), wantD(n);
    VexaPerformance::CrossCorrelation(c.data(), c.size(), d.data(), d.size(), gotD.data(),
                                      gotD.size());
    ASSERT_EQ(CrossCorrelationF64_L0(c.data(), 1000, d.data(), 1200, wantD.data(), n, 0), 0);
    EXPECT_EQ(0, std::memcmp(gotD.data(), wantD.data(), n * sizeof(double))) << n;
    if (ProcessorSupportsLevel(6)) {
      // The comparison tells the levels apart: level 6 gives other bits here.
      ASSERT_EQ(CrossCorrelationF32_L6(a.data(), 1000, b.data(), 1200, other.data(), n, 0), 0);
      EXPECT_NE(0, std::memcmp(other.data(), want.data(), n * sizeof(float))) << n;
    }
  }
  EXPECT_EQ(g_cpuLevel, 0);
}

}  // namespace
}  // namespace vexaperf
