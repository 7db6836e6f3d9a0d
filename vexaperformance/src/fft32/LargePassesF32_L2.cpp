// Level-2 row movers and radix passes of the large-order transforms.
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "fft32/LargePassesF32.h"

namespace vexaperf {
namespace {
#include "fft32/LargePassesF32.inc"
}  // namespace

#define VEXA_SUFFIX _L2
#include "fft32/LargePassesMembersF32.inc"

}  // namespace vexaperf
