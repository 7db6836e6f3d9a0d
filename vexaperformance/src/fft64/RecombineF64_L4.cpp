// Level-4 double recombination: the inverse recombination on two lanes.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/MiddleOrdersF64.h"

namespace vexaperf {
namespace {
#include "fft64/RecombineLanesF64.inc"
}  // namespace

void RealFFTInverseRecombineF64_L4(const double* src, double* dst, int32_t halfLength,
                                   int32_t /*direction*/, const double* table) {
  InverseRecombine(src, dst, halfLength, table, kTwoLevelRecombineHalfF64_L4);
}

}  // namespace vexaperf
