// Level-3 complex kernels: the level-2 code built for level 3.
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/FusedRadixF32.h"

namespace vexaperf {
namespace {
constexpr int kFamily = 2;
#include "fft32/FusedRadixF32.inc"
}  // namespace

#define VEXA_SUFFIX _L3
#include "fft32/FusedRadixMembersF32.inc"

}  // namespace vexaperf
