// Level-1 double recombination: the forward and inverse recombinations on two lanes.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/MiddleOrdersF64.h"

namespace vexaperf {
namespace {
#include "fft64/RecombineLanesF64.inc"
}  // namespace

void RealFFTForwardRecombineF64_L1(double* data, int32_t n, const double* table) {
  ForwardRecombine(data, n, table, kTwoLevelRecombineHalfF64_L1);
}

void RealFFTInverseRecombineF64_L1(const double* src, double* dst, int32_t halfLength,
                                   int32_t /*direction*/, const double* table) {
  InverseRecombine(src, dst, halfLength, table, kTwoLevelRecombineHalfF64_L1);
}

}  // namespace vexaperf
