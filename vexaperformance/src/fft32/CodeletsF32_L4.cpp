// Level-4 forward codelets: the real members (the level-0 computation, operation for operation)
// and the complex members of 1 to 32 points on 16-byte vectors.
#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
template <int P, bool Scaled>
VEXA_FWD void FwdComplexMember(const float* s, float* d, float f) {
  ComplexForwardVec<P, Scaled>(s, d, f);
}
}  // namespace

#define VEXA_SUFFIX _L4
#include "fft32/FwdCodeletMembersF32.inc"

}  // namespace vexaperf
