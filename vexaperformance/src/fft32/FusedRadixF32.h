// Complex FFT of n = 64 to 131072 points at levels 1 to 3, unscaled (the inverse takes the
// positive exponent; levels 2 and 3 run one code). The fused routines read natural order through
// the index table of order log2 n; the butterfly routines take data already in bit-reversed order
// and leave it interleaved (format 1) or in the blocked split layout (any other format).
// Twiddles: the level's mixed-radix table of order log2 n; work: 8n bytes, 16-byte aligned.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_COMPLEX_KERNELS_F32(S)                                                           \
  void ComplexFFTFusedF32##S(const float* src, float* dst, int n, const float* twiddles,      \
                             const int32_t* table, float* work);                              \
  void ComplexFFTInvFusedF32##S(const float* src, float* dst, int n, const float* twiddles,   \
                                const int32_t* table, float* work);                           \
  void ComplexFFTButterfliesF32##S(float* data, int n, const float* twiddles, float* work,    \
                                   int format);                                               \
  void ComplexFFTInvButterfliesF32##S(float* data, int n, const float* twiddles, float* work, \
                                      int format);
VEXA_COMPLEX_KERNELS_F32(_L1)
VEXA_COMPLEX_KERNELS_F32(_L2)
VEXA_COMPLEX_KERNELS_F32(_L3)
#undef VEXA_COMPLEX_KERNELS_F32

}  // namespace vexaperf
