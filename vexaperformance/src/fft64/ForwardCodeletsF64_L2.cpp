// Level-2 forward codelets of the double-precision real FFT and the level's forward table: the
// real members on the written scalar graph with the factor on the first-stage values, the
// complex members from four points up two-lane written graphs with the factor on the outputs.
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

VEXA_EXPAND_F64(VEXA_DEFINE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_LN(_L2))

VEXA_DEFINE_FWD_LANE_MEMBERS_F64(4, _L2)
VEXA_DEFINE_FWD_LANE_MEMBERS_F64(8, _L2)
VEXA_DEFINE_FWD_LANE_MEMBERS_F64(16, _L2)
VEXA_DEFINE_FWD_LANE_MEMBERS_F64(32, _L2)

VEXA_DEFINE_FWD_SIZED_TABLE_F64(_L2)

}  // namespace vexaperf
