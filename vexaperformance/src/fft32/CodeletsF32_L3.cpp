// Level-3 forward real codelets: the level-0 computation, operation for operation.
#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
}  // namespace

#define VEXA_SUFFIX _L3
#include "fft32/CodeletMembersF32.inc"

}  // namespace vexaperf
