// Level-3 double inverse recombination: level 0's scalar computation and table.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/KernelsF64.h"
#include "fft64/MiddleOrdersF64.h"

namespace vexaperf {
namespace {
#include "fft64/InverseRecombineScalarF64.inc"
}  // namespace

void RealFFTInverseRecombineF64_L3(const double* src, double* dst, int32_t halfLength,
                                   int32_t /*direction*/, const double* table) {
  InverseRecombineScalar(src, dst, halfLength, table, kTwoLevelRecombineHalfF64);
}

}  // namespace vexaperf
