// Level-6 radix passes of the double large-order transforms: level 5's passes with the twiddle
// products and the radix-8 rotations fused (one rounding each), so results may differ from the
// other levels in the last bit.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fft64/LargeBlocksF64.h"

namespace vexaperf {
namespace {
#include "fft64/LargeBlocksF64.inc"
}  // namespace

#include "fft64/LargeBlocksMembersF64.inc"
VEXA_PASSES_F64(_L6, 4, true)

}  // namespace vexaperf
