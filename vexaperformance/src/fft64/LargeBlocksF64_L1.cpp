// Level-1 building blocks of the double large-order transforms: 128-bit groups of two values. The
// gather and scatter serve levels 1 to 4, the passes levels 1, 2 and 4.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fft64/LargeBlocksF64.h"

namespace vexaperf {
namespace {
#include "fft64/LargeBlocksF64.inc"

constexpr bool OnlyModeOne(int32_t mode) { return mode == 1; }
}  // namespace

#include "fft64/LargeBlocksMembersF64.inc"
VEXA_TILES_F64(_L1, 2, OnlyModeOne)
VEXA_TILES_F64(_L2, 2, OnlyModeOne)
VEXA_TILES_F64(_L3, 2, OnlyModeOne)
VEXA_TILES_F64(_L4, 2, OnlyModeOne)

VEXA_PASSES_F64(_L1, 2, false)
VEXA_PASSES_F64(_L2, 2, false)
VEXA_PASSES_F64(_L4, 2, false)

}  // namespace vexaperf
