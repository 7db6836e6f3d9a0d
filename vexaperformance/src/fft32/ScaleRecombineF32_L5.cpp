// Level-5 scaling and forward and inverse real-spectrum recombination (eight-float registers).
#include "dispatch/LevelTarget.h"
#include "fft32/UpperKernelsF32.h"
#include "levels/Status.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr bool kFused = false;
constexpr int kTwoLevelHalf = 1 << 18;
#include "fft32/ScaleRecombineWideF32.inc"
}  // namespace

#define VEXA_SUFFIX _L5
#include "fft32/ScaleRecombineWideMembersF32.inc"

}  // namespace vexaperf
