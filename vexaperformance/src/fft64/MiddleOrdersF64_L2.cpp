// Level-2 double middle orders: the complex kernels of 8 to 65536 points and the scaling.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/MiddleOrdersF64.h"
#include "scalebodies/ScaleBodies.h"

namespace vexaperf {
namespace {
#include "fft64/FusedKernelF64.inc"

// Its passes on blocks already in bit-reversed order.
#include "fft64/ButterfliesF64.inc"

#include "fft64/Level2PlanF64.inc"

#include "fft64/Level2KernelSetF64.inc"
}  // namespace

VEXA_DEFINE_LEVEL2_KERNEL_SET_F64(_L2, ZeroFillF64_L2, MultiplyConstBodyF64_L2)

}  // namespace vexaperf
