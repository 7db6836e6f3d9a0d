// Scaling, real-spectrum recombinations and middle-order complex transforms of levels 4 to 6 (and
// the level-3 inverse recombination). Each level reads only the tables of its own record builder.
#pragma once

#include <cstdint>

namespace vexaperf {

// data[i] *= factor; 0, -8 for null data (checked first), -6 for a count below 1. A factor of 1
// writes nothing; a factor of +-0 clears through the level's zero fill (+0 even over NaN).
int MultiplyConstInPlaceF32_L4(float factor, float* data, int count);
int MultiplyConstInPlaceF32_L5(float factor, float* data, int count);
int MultiplyConstInPlaceF32_L6(float factor, float* data, int count);

// Bins 1 .. half-1 of the half-length spectrum Z to the real spectrum X in place; floats 0 and 1
// are neither read nor written. half = N/2, a power of two of at least 16; direction unread.
void RealFFTRecombineFwdF32_L4(float* data, int half, int direction, const float* table);
void RealFFTRecombineFwdF32_L5(float* data, int half, int direction, const float* table);
void RealFFTRecombineFwdF32_L6(float* data, int half, int direction, const float* table);

// Elements 1 .. h-1 of the head-packed spectrum X to 2Z; element 0 of dst is neither read nor
// written. dst may equal src. h = N/2: a multiple of 8 (levels 3, 4) or 16 (levels 5, 6).
void RealFFTInverseRecombineF32_L3(const float* src, float* dst, int h, const float* table);
void RealFFTInverseRecombineF32_L4(const float* src, float* dst, int h, const float* table);
void RealFFTInverseRecombineF32_L5(const float* src, float* dst, int h, const float* table);
void RealFFTInverseRecombineF32_L6(const float* src, float* dst, int h, const float* table);

// Unscaled complex DFT of M points, natural order in and out (the inverse with the positive
// exponent). Level 4: M = 8 to 131072; levels 5 and 6: M >= 64. twiddles and bitReverse: the
// level's mixed-radix and index tables of order log2 M; work: 8M bytes, 64-byte aligned. dst may
// equal src; with dst distinct and aligned (16 bytes at level 4, 32 above) work is not touched.
#define VEXA_MIDDLE_ORDERS_F32(S)                                                              \
  void ComplexFFTForwardF32##S(const float* src, float* dst, int64_t M, const float* twiddles, \
                               const int32_t* bitReverse, float* work);                        \
  void ComplexFFTInverseF32##S(const float* src, float* dst, int64_t M, const float* twiddles, \
                               const int32_t* bitReverse, float* work);
VEXA_MIDDLE_ORDERS_F32(_L4)
VEXA_MIDDLE_ORDERS_F32(_L5)
VEXA_MIDDLE_ORDERS_F32(_L6)
#undef VEXA_MIDDLE_ORDERS_F32

}  // namespace vexaperf
