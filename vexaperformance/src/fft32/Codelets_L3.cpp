// Level-3 forward real codelets: the level-0 computation, operation for operation.
#include "dispatch/LevelTarget.h"
#include "fft32/FFTF32.h"

namespace vexaperf {
namespace {
#include "fft32/Codelets.inc"
}  // namespace

#define VEXA_SUFFIX _L3
#include "fft32/CodeletMembers.inc"

}  // namespace vexaperf
