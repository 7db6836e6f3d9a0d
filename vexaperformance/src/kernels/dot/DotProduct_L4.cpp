// Level-4 dot products.
#include "kernels/dot/DotProductCore.inl"
#include "kernels/dot/DotProductFurther.inl"
#include "kernels/dot/DotProductKernels.h"

namespace vexaperf {

void DotProductF32_L4(const float* a, const float* b, int32_t n, float* out) {
  DotF32Level2(a, b, n, out);
  VEXA_LEAVE_AVX();
}

void DotProductF64_L4(const double* a, const double* b, int32_t n, double* out) {
  DotF64Level1(a, b, n, out);
  VEXA_LEAVE_AVX();
}

VEXA_DEFINE_FURTHER_DOT_KERNELS(L4)

}  // namespace vexaperf
