// Level-1 direct correlation kernels: float with the 4-float code that levels 1, 3 and 4
// share, double with the two-lane code of every level.
#include <cstddef>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "xcorr/CorrKernels.h"

namespace vexaperf {
namespace {
#include "xcorr/CorrKernels.inc"
}  // namespace

VEXA_DEFINE_CORR_KERNELS(L1, CorrF32Sse, CorrF32Sse)

}  // namespace vexaperf
