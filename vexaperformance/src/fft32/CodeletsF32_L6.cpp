// Level-6 codelets: the real members, forward and inverse, with fused multiply-adds in the
// rotations of 16 and 32 points; the complex members of 1 to 8 points on 16-byte vectors (level
// 5's) and those of 16, 32 and 64 points on 32-byte vectors with fused twiddles, forward and
// inverse.
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#define VEXA_FUSED_ROTATIONS
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
#include "fft32/ComplexInverseVecF32.inc"
constexpr bool kFwFused = true;
#include "fft32/ComplexForwardWideF32.inc"

// The 64-point member builds on the helpers above.
#include "fft32/ComplexForward64WideF32.inc"
}  // namespace

#define VEXA_SUFFIX _L6
#include "fft32/FwdCodeletMembersF32.inc"
#include "fft32/InvCodeletMembersF32.inc"

}  // namespace vexaperf
