// The level-5 large orders at complex orders 22 to 27: 256 sub-blocks, the copy-first permutation
// from 23, the nested step at 26 and 27, gigabyte arrays.
#include <gtest/gtest.h>

#include "Level5F64Check.h"

namespace vexaperf {
namespace {

class Level5F64Large : public ::testing::TestWithParam<int> {};

TEST_P(Level5F64Large, LargeOrdersAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(5);
  largef64test::CheckLargeOrder(largef64test::kLevel5, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Orders, Level5F64Large, ::testing::Range(22, 28));

}  // namespace
}  // namespace vexaperf
