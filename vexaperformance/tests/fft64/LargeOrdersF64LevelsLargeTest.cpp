// The large-order forward transforms of levels 1, 2 and 4 at complex orders 22 to 27: copy-first
// permutation, the nested step and gigabyte arrays.
#include <gtest/gtest.h>

#include "LargeOrdersF64Check.h"

namespace vexaperf {
namespace {

class LargeOrdersF64LevelsLarge : public ::testing::TestWithParam<int> {};

TEST_P(LargeOrdersF64LevelsLarge, ForwardTransformsAgainstFFTW) {
  for (const largef64test::LargeLevelUnderTest& L : largef64test::kForwardLevels) {
    ASSERT_TRUE(fftest::LevelAvailable(L.level)) << "level " << L.level;
    largef64test::CheckLargeOrder(L, GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, LargeOrdersF64LevelsLarge, ::testing::Range(22, 28));

}  // namespace
}  // namespace vexaperf
