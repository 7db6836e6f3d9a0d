// Level-2 complex kernels: radix-4 passes first, then radix 8.
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/FusedRadixF32.h"

namespace vexaperf {
namespace {
constexpr int kFamily = 2;
#include "fft32/FusedRadixF32.inc"
}  // namespace

#define VEXA_SUFFIX _L2
#include "fft32/FusedRadixMembersF32.inc"

}  // namespace vexaperf
