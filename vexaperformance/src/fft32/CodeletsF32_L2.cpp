// Level-2 codelets: the forward real codelets (the level-0 computation, operation for operation),
// the inverse real codelets (likewise), the vector forward and inverse complex codelets; the
// level's codelet tables that hold them are in CodeletTablesF32.cpp.
#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
#include "fft32/ComplexInverseVecF32.inc"
}  // namespace

#define VEXA_SUFFIX _L2
#include "fft32/CodeletMembersF32.inc"
#include "fft32/ComplexForwardMembersF32.inc"
#include "fft32/InverseCodeletsLowF32.inc"

}  // namespace vexaperf
