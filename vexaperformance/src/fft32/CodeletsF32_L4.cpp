// Level-4 codelets: the forward real members (the level-0 computation, operation for operation),
// the forward complex members of 1 to 32 points on 16-byte vectors, and the inverse members (level
// 3's operations).
#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
#include "fft32/ComplexInverseVecF32.inc"
template <int P, bool Scaled>
VEXA_FWD void FwdComplexMember(const float* s, float* d, float f) {
  ComplexForwardVec<P, Scaled>(s, d, f);
}
template <int P, bool Scaled>
VEXA_FWD void InvComplexMember(const float* s, float* d, float f) {
  ComplexInverseVec<P, Scaled>(s, d, f);
}
}  // namespace

#define VEXA_SUFFIX _L4
#include "fft32/FwdCodeletMembersF32.inc"
#include "fft32/InvCodeletMembersF32.inc"

}  // namespace vexaperf
