// Level-1 complex kernels.
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/FusedRadixF32.h"

namespace vexaperf {
namespace {
constexpr int kFamily = 1;
#include "fft32/FusedRadixF32.inc"
}  // namespace

#define VEXA_SUFFIX _L1
#include "fft32/FusedRadixMembersF32.inc"

}  // namespace vexaperf
