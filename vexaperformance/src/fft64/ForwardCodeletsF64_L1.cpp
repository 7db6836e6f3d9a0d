// Level-1 forward codelets of the double-precision real FFT.
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/ForwardCodeletsF64.inc"
}  // namespace

// One and two points: the level-0 operations.
VEXA_EXPAND_F64(VEXA_DEFINE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_L1)

}  // namespace vexaperf
