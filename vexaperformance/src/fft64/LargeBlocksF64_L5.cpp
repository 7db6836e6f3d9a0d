// Level-5 building blocks of the double large-order transforms: 256-bit groups of four values.
// The gather and scatter serve levels 5 and 6; any non-zero scatter mode converts.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fft64/LargeBlocksF64.h"

namespace vexaperf {
namespace {
#include "fft64/LargeBlocksF64.inc"

constexpr bool AnyModeButZero(int32_t mode) { return mode != 0; }
}  // namespace

#include "fft64/LargeBlocksMembersF64.inc"
VEXA_TILES_F64(_L5, 4, AnyModeButZero)
VEXA_TILES_F64(_L6, 4, AnyModeButZero)

VEXA_PASSES_F64(_L5, 4, false)

}  // namespace vexaperf
