// Level 4's copies of level 2's separate-array, column-pair and radix-8 stage double kernels.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/SplitKernelsF64.h"

namespace vexaperf {
namespace {
#include "fft64/FusedKernelF64.inc"

// In this order: each builds on the ones before.
#include "fft64/ButterfliesF64.inc"

#include "fft64/Level2PlanF64.inc"

#include "fft64/SplitKernelsF64.inc"
}  // namespace

#define SFX _L4
#include "fft64/SplitKernelsMembersF64.inc"
#undef SFX

}  // namespace vexaperf
