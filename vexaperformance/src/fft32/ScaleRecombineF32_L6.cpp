// Level-6 scaling and forward and inverse real-spectrum recombination (eight-float registers).
#include "dispatch/LevelTarget.h"
#include "fft32/UpperKernelsF32.h"
#include "levels/Status.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr bool kFused = true;
constexpr int kTwoLevelHalf = 1 << 18;
#include "fft32/ScaleRecombineWideF32.inc"
}  // namespace

#define VEXA_SUFFIX _L6
#include "fft32/ScaleRecombineWideMembersF32.inc"

}  // namespace vexaperf
