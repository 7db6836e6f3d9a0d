// Level-4 double recombination: the forward and inverse recombinations on two lanes (the folded
// tables up to half length 2^18, where level 2 stops at 2^16).
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/Level4F64.h"
#include "fft64/MiddleOrdersF64.h"

namespace vexaperf {
namespace {
#include "fft64/RecombineLanesF64.inc"
}  // namespace

void RealFFTRecombineFwdF64_L4(double* data, int32_t n, int32_t /*direction*/,
                               const double* table) {
  ForwardRecombine(data, n, table, kTwoLevelRecombineHalfF64_L4);
}

void RealFFTInverseRecombineF64_L4(const double* src, double* dst, int32_t halfLength,
                                   int32_t /*direction*/, const double* table) {
  InverseRecombine(src, dst, halfLength, table, kTwoLevelRecombineHalfF64_L4);
}

}  // namespace vexaperf
