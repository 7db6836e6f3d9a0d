// Level-6 bit reversals of complex floats (one routine, built again for every level).
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/BitReverseF32.h"

namespace vexaperf {
namespace {
#include "fft32/BitReverseVecF32.inc"
}  // namespace

#define VEXA_SUFFIX _L6
#include "fft32/BitReverseMembersF32.inc"

}  // namespace vexaperf
