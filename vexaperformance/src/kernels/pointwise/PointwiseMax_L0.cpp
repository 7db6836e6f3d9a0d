// Level-0 point-wise maximum bodies (SSE2).
#define VEXA_LEVEL 0
#include "kernels/pointwise/PointwiseMax.inl"
#include "kernels/pointwise/PointwiseMaxKernels.h"

namespace vexaperf {

int32_t PointwiseMaxU8Op_L0(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, false);
}
int32_t PointwiseMaxU16Op_L0(const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, false);
}
int32_t PointwiseMaxF32Op_L0(const float* a, const float* b, float* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, false);
}
int32_t PointwiseMaxF64Op_L0(const double* a, const double* b, double* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, false);
}

}  // namespace vexaperf
