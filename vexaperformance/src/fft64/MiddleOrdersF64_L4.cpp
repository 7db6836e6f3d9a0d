// Level-4 double middle orders: the level-2 complex kernels, butterflies and scaling built again
// for level 4 (same plan, constants and results), on the level-4 zero fill and scaling body.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/Level4F64.h"
#include "scalebodies/ScaleBodies.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/FusedKernelF64.inc"

#include "fft64/ButterfliesF64.inc"

#include "fft64/Level2PlanF64.inc"

#include "fft64/Level2KernelSetF64.inc"
}  // namespace

VEXA_DEFINE_LEVEL2_KERNEL_SET_F64(_L4, ZeroF64_L4, MultiplyConstBodyF64_L4)

}  // namespace vexaperf
