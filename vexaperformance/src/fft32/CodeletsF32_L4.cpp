// Level-4 codelets: the forward real codelets (the level-0 computation, operation for operation)
// and the vector forward half-size complex codelets of 1 to 32 points (16-byte vectors).
#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
}  // namespace

#define VEXA_SUFFIX _L4
#include "fft32/CodeletMembersF32.inc"
#include "fft32/ComplexForwardMembersF32.inc"

}  // namespace vexaperf
