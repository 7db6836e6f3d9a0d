// Complex FFT of n = 64 to 131072 points for level 1 (unscaled; the inverse takes the positive
// exponent). The fused routines read natural order through the index table of order log2 n;
// the butterfly routines take data already in bit-reversed order and leave it interleaved
// (format 1) or in the blocked split layout (any other format). Twiddles: the mixed-radix table
// of order log2 n; work: 8n bytes, 16-byte aligned.
#pragma once

#include <cstdint>

namespace vexaperf {

void ComplexFFTFusedF32_L1(const float* src, float* dst, int n, const float* twiddles,
                           const int32_t* table, float* work);
void ComplexFFTInvFusedF32_L1(const float* src, float* dst, int n, const float* twiddles,
                              const int32_t* table, float* work);
void ComplexFFTButterfliesF32_L1(float* data, int n, const float* twiddles, float* work,
                                 int format);
void ComplexFFTInvButterfliesF32_L1(float* data, int n, const float* twiddles, float* work,
                                    int format);

}  // namespace vexaperf
