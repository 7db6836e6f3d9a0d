// Level-1 double large orders, forward and inverse: complex orders 15 to 27, leaves of 2^11 to
// 2^14 points, 64 × 64 tiles from order 19 (the source copied first in 8 MiB pieces), one nesting
// from order 23.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"
#include "fft64/InverseLargeOrdersF64.h"
#include "fft64/LargeBlocksF64.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/MiddleOrdersF64.h"
#include "fftrecord/LevelTablesF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/LargeOrdersLevelsF64.inc"

constexpr LargeLevel kLevel = {kSplitOrderF64_L1,
                               kColumnBlockOrderF64_L1,
                               14,
                               6,
                               19,
                               0,
                               17,
                               int64_t(1) << 23,
                               BitReverseInPlaceF64_L1,
                               BitReverseCopyF64_L1,
                               BitReverseTileF64_L1,
                               CopyBytes_L1,
                               GatherTileF64_L1,
                               ScatterTileF64_L1,
                               Radix8PassF64_L1,
                               Radix4PassF64_L1,
                               ComplexFFTButterfliesF64_L1,
                               MultiplyConstInPlaceF64_L1};

constexpr LargeDirection kInverse = {ComplexFFTInvButterfliesF64_L1, Radix8InversePassF64_L1,
                                     Radix4InversePassF64_L1, true};

}  // namespace

void ComplexFFTLargeForwardF64_L1(const RealFFTSpecF64* spec, const double* src, double* dst,
                                  int32_t order, void* work) {
  LargeForward(kLevel, spec, src, dst, order, work);
}

void ComplexFFTLargeForwardNestedF64_L1(const RealFFTSpecF64* spec, double* block, int32_t order,
                                        int32_t depth, void* work) {
  Decompose(kLevel, spec, block, order, depth, work);
}

VEXA_DEFINE_INVERSE_LARGE_F64(_L1)

}  // namespace vexaperf
