// The inverse large orders of levels 1 to 4 at complex orders 22 to 27 (26 at level 3): copy-first
// bit reversals, depth 2 at level 3 and gigabyte arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InverseLargeOrdersF64Check.h"

namespace vexaperf {
namespace {

struct LevelOrder {
  int level, order;
};

std::vector<LevelOrder> Cases() {
  std::vector<LevelOrder> cases;
  for (int order = 22; order <= 27; ++order)
    for (int level = 1; level <= 4; ++level)
      if (level != 3 || order <= 26) cases.push_back({level, order});
  return cases;
}

class InverseLargeOrdersF64Large : public ::testing::TestWithParam<LevelOrder> {};

TEST_P(InverseLargeOrdersF64Large, AgainstFFTW) {
  VEXA_REQUIRE_LEVEL(GetParam().level);
  largef64test::CheckInverseLargeOrder(largef64test::kInverseLevels[GetParam().level - 1],
                                       GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Orders, InverseLargeOrdersF64Large, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LevelOrder>& info) {
                           return "L" + std::to_string(info.param.level) + "_order" +
                                  std::to_string(info.param.order);
                         });

}  // namespace
}  // namespace vexaperf
