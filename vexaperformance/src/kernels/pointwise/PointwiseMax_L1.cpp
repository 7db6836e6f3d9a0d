// Level-1 point-wise maximum bodies: the level-0 bodies built for SSE3 (the unsigned 16-bit one
// reads b with the SSE3 unaligned load).
#include "kernels/pointwise/PointwiseMax.inl"
#include "kernels/pointwise/PointwiseMaxKernels.h"

namespace vexaperf {

int32_t PointwiseMaxU8Op_L1(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, false);
}
int32_t PointwiseMaxU16Op_L1(const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, true);
}
int32_t PointwiseMaxF32Op_L1(const float* a, const float* b, float* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, false);
}
int32_t PointwiseMaxF64Op_L1(const double* a, const double* b, double* dst, uint32_t n) {
  return PointwiseBody(a, b, dst, n, false);
}

}  // namespace vexaperf
