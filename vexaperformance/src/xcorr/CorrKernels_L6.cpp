// Level-6 direct correlation kernels: float in the level-5 orders with fused multiply-adds in
// fixed places, double with the two-lane code of every level.
#include <cstddef>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "xcorr/CorrKernels.h"

namespace vexaperf {
namespace {
#include "xcorr/CorrKernels.inc"
}  // namespace

VEXA_DEFINE_CORR_KERNELS(L6, RampAvx<true>, FullAvx<true>)

}  // namespace vexaperf
