// Dot-product kernels. They check nothing: a, b and out are valid and n >= 1 (the level
// entries of the dispatched operations make sure of it). Each kernel's summation order is part
// of its result; see the comments at each implementation.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_DOT_LEVEL_KERNELS(L)                                                \
  void DotProductF32_##L(const float* a, const float* b, int32_t n, float* out); \
  void DotProductF64_##L(const double* a, const double* b, int32_t n, double* out);

VEXA_DOT_LEVEL_KERNELS(L0)
VEXA_DOT_LEVEL_KERNELS(L6)
void DotProductF32_L1(const float* a, const float* b, int32_t n, float* out);
void DotProductF32_L2(const float* a, const float* b, int32_t n,
                      float* out);  // serves levels 2 and 3
void DotProductF32_L4(const float* a, const float* b, int32_t n, float* out);
void DotProductF32_L5(const float* a, const float* b, int32_t n, float* out);
void DotProductF64_L1(const double* a, const double* b, int32_t n, double* out);
void DotProductF64_L2(const double* a, const double* b, int32_t n, double* out);
void DotProductF64_L3(const double* a, const double* b, int32_t n, double* out);
void DotProductF64_L4(const double* a, const double* b, int32_t n, double* out);
void DotProductF64_L5(const double* a, const double* b, int32_t n, double* out);
#undef VEXA_DOT_LEVEL_KERNELS

// Further dot products: one block per level 1, 2, 4, 5 and 6 (count: signed 64-bit), and the
// scalar complex-double pair of level 3 (count: unsigned 32-bit). Complex arrays interleave
// (re, im); complex results are written re then im. Not reached by any dispatch table.
#define VEXA_FURTHER_DOT_KERNELS(L)                                                              \
  void DotProductF32ToF64_##L(const float* a, const float* b, int64_t n, double* out);           \
  void DotProductF32CF32ToCF64_##L(const float* a, const float* b, int64_t n, double* out);      \
  void DotProductCF32ToCF64_##L(const float* a, const float* b, int64_t n, double* out);         \
  void DotProductF32CF32_##L(const float* a, const float* b, int64_t n, float* out);             \
  void DotProductCF32_##L(const float* a, const float* b, int64_t n, float* out);                \
  void DotProductF64CF64_##L(const double* a, const double* b, int64_t n, double* out);          \
  void DotProductCF64_##L(const double* a, const double* b, int64_t n, double* out);             \
  void DotProductS32Scaled_##L(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,      \
                               const double* scale);                                             \
  void DotProductS32CS32Scaled_##L(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,  \
                                   const double* scale);                                         \
  void DotProductCS32Scaled_##L(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,     \
                                const double* scale);                                            \
  void DotProductS16S32Scaled_##L(const int16_t* a, const int32_t* b, int64_t n, int32_t* out,   \
                                  const double* scale);                                          \
  void DotProductS16ToS64_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out);      \
  void DotProductS16CS16ToCS64_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out); \
  void DotProductCS16ToCS64_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out);    \
  void DotProductS16ToS64Ladder_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out);

VEXA_FURTHER_DOT_KERNELS(L1)
VEXA_FURTHER_DOT_KERNELS(L2)
VEXA_FURTHER_DOT_KERNELS(L4)
VEXA_FURTHER_DOT_KERNELS(L5)
VEXA_FURTHER_DOT_KERNELS(L6)
#undef VEXA_FURTHER_DOT_KERNELS

void DotProductF64CF64_L3(const double* a, const double* b, uint32_t n, double* out);
void DotProductCF64_L3(const double* a, const double* b, uint32_t n, double* out);

}  // namespace vexaperf
