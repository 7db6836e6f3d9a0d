// Level-3 inverse real-spectrum recombination: the level-1 split-lane code with level 3's
// two-level threshold (h >= 2^17; the planar table layout is level 1's).
#include "dispatch/LevelTarget.h"
#include "fft32/KernelsF32.h"
#include "fft32/UpperKernelsF32.h"

namespace vexaperf {
namespace {
#include "fft32/RecombineF32.inc"
}  // namespace

void RealFFTInverseRecombineF32_L3(const float* src, float* dst, int h, const float* table) {
  RecombineInvSplitLanes(src, dst, h, table, 1 << 17);
}

}  // namespace vexaperf
