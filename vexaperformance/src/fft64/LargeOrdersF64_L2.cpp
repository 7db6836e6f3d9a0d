// Level-2 double large orders, forward and inverse: complex orders 17 to 27, leaves of 2^11 to
// 2^16 points, 32 × 32 tiles from order 18 (tile to tile between distinct arrays below 22, else
// the source copied first in 64 MiB pieces), one nesting from order 25.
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

constexpr LargeLevel kLevel = {kSplitOrderF64_L2,
                               kColumnBlockOrderF64_L2,
                               16,
                               5,
                               18,
                               22,
                               18,
                               int64_t(1) << 26,
                               BitReverseInPlaceF64_L2,
                               BitReverseCopyF64_L2,
                               BitReverseTileF64_L2,
                               CopyBytes_L2,
                               GatherTileF64_L2,
                               ScatterTileF64_L2,
                               Radix8PassF64_L2,
                               Radix4PassF64_L2,
                               ComplexFFTFwdButterfliesF64_L2,
                               MultiplyConstInPlaceF64_L2};

constexpr LargeDirection kInverse = {ComplexFFTInvButterfliesF64_L2, Radix8InversePassF64_L2,
                                     Radix4InversePassF64_L2, true};

}  // namespace

VEXA_DEFINE_FORWARD_LARGE_F64(_L2)
VEXA_DEFINE_INVERSE_LARGE_F64(_L2)

}  // namespace vexaperf
