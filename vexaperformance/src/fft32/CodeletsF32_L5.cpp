// Level-5 codelets: the forward real members (level 0's computation), the inverse real members
// (levels 0 to 4's), the complex members of 1 to 8 points on 16-byte vectors and those of 16, 32
// and 64 points on 32-byte vectors, forward and inverse.
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
#include "fft32/ComplexInverseVecF32.inc"
constexpr bool kFwFused = false;
#include "fft32/ComplexForwardWideF32.inc"

// The 64-point member builds on the helpers above.
#include "fft32/ComplexForward64WideF32.inc"
}  // namespace

#define VEXA_SUFFIX _L5
#include "fft32/FwdCodeletMembersF32.inc"
#include "fft32/InvCodeletMembersF32.inc"

}  // namespace vexaperf
