// Level-4 inverse codelets of the double-precision real FFT and the level's inverse table: the
// real members are the level-0 computation; the complex members are the two-lane code.
#include <emmintrin.h>

#include <cstdint>
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/InverseCodeletsF64.inc"

#include "fft64/LanesF64.inc"

#include "fft64/InverseComplexLanesF64.inc"
}  // namespace

VEXA_DEFINE_INV_REAL_CODELETS_F64(_L4)
VEXA_DEFINE_INV_COMPLEX_LANE_CODELETS_F64(_L4)
VEXA_EXPAND_F64(VEXA_DEFINE_INV_CODELET_TABLE_F64, _L4, VEXA_FWD_SMALL_NAMES_F64_LN(_L4))

}  // namespace vexaperf
