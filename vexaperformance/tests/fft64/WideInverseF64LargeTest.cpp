// The inverse large orders of levels 5 and 6 at complex orders 22 to 27: eight combining levels,
// the copy-free tile exchange on gigabyte arrays, and the depth-1 step at 26 and 27.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WideInverseF64Check.h"

namespace vexaperf {
namespace {

struct LevelOrder {
  int level, K;
};

std::vector<LevelOrder> Cases() {
  std::vector<LevelOrder> cases;
  for (int K = 22; K <= 27; ++K)
    for (int level : {5, 6}) cases.push_back({level, K});
  return cases;
}

class WideInverseLarge : public ::testing::TestWithParam<LevelOrder> {};

TEST_P(WideInverseLarge, AgainstFFTW) {
  VEXA_REQUIRE_LEVEL(GetParam().level);
  wideinversetest::CheckInverseLarge(wideinversetest::kWideLevels[GetParam().level - 5],
                                     GetParam().K);
}

INSTANTIATE_TEST_SUITE_P(Orders, WideInverseLarge, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LevelOrder>& info) {
                           return "L" + std::to_string(info.param.level) + "_K" +
                                  std::to_string(info.param.K);
                         });

}  // namespace
}  // namespace vexaperf
