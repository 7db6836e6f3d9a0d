// The inverse large orders of levels 1 to 4 at complex orders 22 to 27 (26 at level 3): copy-first
// bit reversals, depth 2 at level 3 and gigabyte arrays.
#include <gtest/gtest.h>

#include "InverseLargeOrdersF64Check.h"

namespace vexaperf {
namespace {

class InverseLargeOrdersF64Large : public ::testing::TestWithParam<int> {};

TEST_P(InverseLargeOrdersF64Large, AgainstFFTW) {
  for (const largef64test::InverseLevelUnderTest& I : largef64test::kInverseLevels) {
    if (I.level.level == 3 && GetParam() > 26) continue;  // level 3 stops at complex order 26
    ASSERT_TRUE(fftest::LevelAvailable(I.level.level)) << "level " << I.level.level;
    SCOPED_TRACE(I.level.level);
    largef64test::CheckInverseLargeOrder(I, GetParam());
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, InverseLargeOrdersF64Large, ::testing::Range(22, 28));

}  // namespace
}  // namespace vexaperf
