// Level-6 forward codelets: the real members (rotations of 16 and 32 points with fused
// multiply-adds), the complex members of 1 to 8 points on 16-byte vectors and those of 16, 32 and
// 64 points on 32-byte vectors.
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#define VEXA_FWD_FUSED_ROTATIONS
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
constexpr bool kFwFused = true;
#include "fft32/ComplexForwardWideF32.inc"
#include "fft32/ComplexForward64WideF32.inc"
template <int P, bool Scaled>
VEXA_FWD void FwdComplexMember(const float* s, float* d, float f) {
  if constexpr (P == 16)
    ComplexForward16Wide<Scaled>(s, d, f);
  else if constexpr (P == 32)
    ComplexForward32Wide<Scaled>(s, d, f);
  else
    ComplexForwardVec<P, Scaled>(s, d, f);
}
}  // namespace

#define VEXA_SUFFIX _L6
#include "fft32/FwdCodeletMembersF32.inc"

void ComplexFwdCodeletF32_64_L6(const float* s, float* d) {
  ComplexForward64Wide<false>(s, d, 1.0f);
}
void ComplexFwdCodeletScaledF32_64_L6(const float* s, float* d, float f) {
  ComplexForward64Wide<true>(s, d, f);
}

}  // namespace vexaperf
