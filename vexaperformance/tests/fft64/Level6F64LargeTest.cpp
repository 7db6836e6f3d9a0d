// The level-6 large-order transform at real orders 23 to 28: column passes radix 8, 8, 4 over 256
// blocks, the source copied first from order 24, the nested block step at orders 27 and 28.
#include <gtest/gtest.h>

#include "Level6F64Check.h"

namespace vexaperf {
namespace {

class Level6F64Large : public ::testing::TestWithParam<int> {};

TEST_P(Level6F64Large, ForwardTransformAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(6);
  l6test::CheckLargeOrder(GetParam(), {{8, 16}}, {16});
}

INSTANTIATE_TEST_SUITE_P(Orders, Level6F64Large, ::testing::Range(22, 28));

}  // namespace
}  // namespace vexaperf
