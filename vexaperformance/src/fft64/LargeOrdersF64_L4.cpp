// Level-4 double large orders, forward and inverse: complex orders 17 to 27, leaves of 2^11 to
// 2^16 points, 32 × 32 tiles from order 18 (tile to tile between distinct arrays below 23, else
// the source copied first in 128 MiB pieces), one nesting from order 25.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"
#include "fft64/InverseLargeOrdersF64.h"
#include "fft64/LargeBlocksF64.h"
#include "fft64/Level4F64.h"
#include "fftrecord/LevelTablesF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/LargeOrdersLevelsF64.inc"

constexpr LargeLevel kLevel = {kSplitOrderF64_L4,
                               kColumnBlockOrderF64_L4,
                               16,
                               5,
                               18,
                               23,
                               18,
                               int64_t(1) << 27,
                               BitReverseInPlaceF64_L4,
                               BitReverseCopyF64_L4,
                               BitReverseTileF64_L4,
                               CopyBytes_L4,
                               GatherTileF64_L4,
                               ScatterTileF64_L4,
                               Radix8PassF64_L4,
                               Radix4PassF64_L4,
                               ComplexFFTFwdButterfliesF64_L4,
                               MultiplyConstInPlaceF64_L4};

constexpr LargeDirection kInverse = {ComplexFFTInvButterfliesF64_L4, Radix8InversePassF64_L4,
                                     Radix4InversePassF64_L4, true};

}  // namespace

VEXA_DEFINE_FORWARD_LARGE_F64(_L4)
VEXA_DEFINE_INVERSE_LARGE_F64(_L4)

}  // namespace vexaperf
