// Level-5 forward recombination and in-place scaling of the double-precision real FFT.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fft64/KernelsF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/ForwardRecombineF64.inc"
}  // namespace

VEXA_DEFINE_WIDE_RECOMBINE_F64(5, false)

}  // namespace vexaperf
