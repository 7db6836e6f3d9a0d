// Orders 23 to 27 of the level-0 double real FFT (gigabyte buffers: CTest label "large").
#include "RealFFTF64Support.h"

namespace vexaperf {
namespace {

using namespace fft64test;

class LargeOrders : public ::testing::TestWithParam<int> {};

TEST_P(LargeOrders, ForwardMatchesTheOracle) { CheckForwardOrder(GetParam(), false); }
TEST_P(LargeOrders, InverseMatchesTheOracle) { CheckInverseOrder(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Level0, LargeOrders, ::testing::Range(23, 28));

}  // namespace
}  // namespace vexaperf
