// Level-4 forward codelets of the double-precision real FFT and the level's forward table: the
// level-2 members built again for level 4 (same graphs, same results).
#include <emmintrin.h>

#include <cstdint>
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/ForwardCodeletsF64.inc"

#include "fft64/LanesF64.inc"

#include "fft64/ForwardComplexLanesF64.inc"
}  // namespace

VEXA_EXPAND_F64(VEXA_DEFINE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_LN(_L4))

VEXA_DEFINE_FWD_LANE_MEMBERS_F64(4, _L4)
VEXA_DEFINE_FWD_LANE_MEMBERS_F64(8, _L4)
VEXA_DEFINE_FWD_LANE_MEMBERS_F64(16, _L4)
VEXA_DEFINE_FWD_LANE_MEMBERS_F64(32, _L4)

VEXA_DEFINE_FWD_SIZED_TABLE_F64(_L4)

}  // namespace vexaperf
