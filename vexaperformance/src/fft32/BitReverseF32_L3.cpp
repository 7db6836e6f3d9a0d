// Level-3 bit reversals of complex floats (the routine every level from 1 to 3 builds alike).
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/BitReverseF32.h"

namespace vexaperf {
namespace {
#include "fft32/BitReverseVecF32.inc"
}  // namespace

#define VEXA_SUFFIX _L3
#include "fft32/BitReverseMembersF32.inc"

}  // namespace vexaperf
