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

void RealFFTForwardRecombineF64_L5(double* data, int32_t halfLength, int32_t /*direction*/,
                                   const double* table) {
  ForwardRecombineWide<false>(data, halfLength, table);
  VEXA_LEAVE_AVX();
}

int32_t MultiplyConstInPlaceF64_L5(double factor, double* data, int32_t count) {
  const int32_t status = MultiplyConstWide<false>(factor, data, count, ZeroF64_L5);
  VEXA_LEAVE_AVX();
  return status;
}

}  // namespace vexaperf
