// Level-3 forward codelets of the double-precision real FFT and the level's forward table, all
// scalar: the real members on the written graph (the level-2 results), the complex members on
// the level-0 graph with the factor on the first-stage values.
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/ForwardCodeletsF64.inc"
}  // namespace

VEXA_EXPAND_F64(VEXA_DEFINE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_LN(_L3))
VEXA_DEFINE_FWD_SIZED_MEMBERS_F64(4, _L3)
VEXA_DEFINE_FWD_SIZED_MEMBERS_F64(8, _L3)
VEXA_DEFINE_FWD_SIZED_MEMBERS_F64(16, _L3)
VEXA_DEFINE_FWD_SIZED_MEMBERS_F64(32, _L3)
VEXA_DEFINE_FWD_SIZED_TABLE_F64(_L3)

}  // namespace vexaperf
