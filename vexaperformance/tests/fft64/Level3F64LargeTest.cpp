// The level-3 large-order transform at complex orders 22 to 26: copy-first permutation, depth 2
// at 25 and 26, gigabyte arrays.
#include <gtest/gtest.h>

#include "Level3F64Check.h"

namespace vexaperf {
namespace {

class Level3F64Large : public ::testing::TestWithParam<int> {};

TEST_P(Level3F64Large, ForwardTransformAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(3);
  largef64test::CheckLargeOrder(largef64test::kLevel3, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Orders, Level3F64Large, ::testing::Range(22, 27));

}  // namespace
}  // namespace vexaperf
