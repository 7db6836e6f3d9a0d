// Level-3 codelets: the forward real codelets (the level-0 computation, operation for operation),
// the vector forward half-size complex codelets, and the inverse codelets (the real and 16-byte
// complex code of levels 1 and 2).
#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
#include "fft32/ComplexInverseVecF32.inc"
template <int P, bool Scaled>
VEXA_FWD void InvComplexMember(const float* s, float* d, float f) {
  ComplexInverseVec<P, Scaled>(s, d, f);
}
}  // namespace

#define VEXA_SUFFIX _L3
#include "fft32/CodeletMembersF32.inc"
#include "fft32/ComplexForwardMembersF32.inc"
#include "fft32/InvCodeletMembersF32.inc"

}  // namespace vexaperf
