// The inverse large orders of levels 1 to 4 up to complex order 21 (the larger ones carry the
// `large` label).
#include <gtest/gtest.h>

#include <cstdint>

#include "InverseLargeOrdersF64Check.h"

namespace vexaperf {
namespace {

using largef64test::kInverseLevels;

class InverseLargeOrdersF64 : public ::testing::TestWithParam<int> {};

TEST_P(InverseLargeOrdersF64, AgainstFFTWInPlaceOutOfPlaceScaledAndRoundTrip) {
  const largef64test::InverseLevelUnderTest& I = kInverseLevels[GetParam() - 1];
  VEXA_REQUIRE_LEVEL(I.level.level);
  for (int order = I.firstOrder; order <= 21; ++order) {
    SCOPED_TRACE(order);
    largef64test::CheckInverseLargeOrder(I, order);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, InverseLargeOrdersF64, ::testing::Range(1, 5));

}  // namespace
}  // namespace vexaperf
