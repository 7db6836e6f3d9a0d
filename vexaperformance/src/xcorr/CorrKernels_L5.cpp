// Level-5 direct correlation kernels: float in the level-5 orders (lane sums, blocked 8-wide full
// runs), double with the two-lane code of every level.
#include <cstddef>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "xcorr/CorrKernels.h"

namespace vexaperf {
namespace {
#include "xcorr/CorrKernels.inc"
}  // namespace

VEXA_DEFINE_CORR_KERNELS(L5, RampAvx<false>, FullAvx<false>)

}  // namespace vexaperf
