// Point-wise maxima dst[i] = max(a[i], b[i]). For float and double the rule is
// (a[i] > b[i]) ? a[i] : b[i], so a NaN in either operand and equal values (+0, -0) give b[i].
// dst may be the very array a or b; any other overlap is outside the contract.
#pragma once

#include <cstdint>

namespace vexaperf {

// Level-0 and level-1 bodies: check their arguments (-8 null pointer, -6 zero count) and do the
// work themselves.
#define VEXA_POINTWISE_BODIES(L)                                                                  \
  int32_t PointwiseMaxU8Op_##L(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t n);     \
  int32_t PointwiseMaxU16Op_##L(const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t n); \
  int32_t PointwiseMaxF32Op_##L(const float* a, const float* b, float* dst, uint32_t n);          \
  int32_t PointwiseMaxF64Op_##L(const double* a, const double* b, double* dst, uint32_t n);
VEXA_POINTWISE_BODIES(L0)
VEXA_POINTWISE_BODIES(L1)
#undef VEXA_POINTWISE_BODIES

// Kernels of levels 2 (also serving 3), 4, 5 and 6: no checks, n >= 1.
#define VEXA_POINTWISE_KERNELS(L)                                                            \
  void PointwiseMaxU8_##L(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t n);     \
  void PointwiseMaxU16_##L(const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t n); \
  void PointwiseMaxF32_##L(const float* a, const float* b, float* dst, uint32_t n);          \
  void PointwiseMaxF64_##L(const double* a, const double* b, double* dst, uint32_t n);
VEXA_POINTWISE_KERNELS(L2)
VEXA_POINTWISE_KERNELS(L4)
VEXA_POINTWISE_KERNELS(L5)
VEXA_POINTWISE_KERNELS(L6)
#undef VEXA_POINTWISE_KERNELS

}  // namespace vexaperf
