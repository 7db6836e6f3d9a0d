// Double-precision middle orders of levels 1 and 2 (the fused complex kernels, their scaling and
// forward recombination) and the inverse recombinations of levels 1 to 4.
//
// Tables (built with the level's record; read-only here, 16-byte aligned):
// - index table for n = 2^m points: T[g] = 2·rev(g) over m-2 bits for g < n/4, then T[n/4] = 0.
// - pass twiddles: per pass after the first, per column pair (j, j+1) of its span s, for the
//   multiples e = 1 .. R-1 the four doubles cos(2πej/Rs), cos(2πe(j+1)/Rs), -sin, -sin.
// - forward recombination of N = 2n reals, below the level's two-level size: per bin pair
//   (k, k+1), k odd, 0.5·cos θk, 0.5·cos θk+1, 0.5 - 0.5·sin θk, 0.5 - 0.5·sin θk+1 (θk = 2πk/N);
//   from it on 256 fine records cos, cos, -sin, -sin of bins 1 .. 512, then from double 1024 the
//   coarse pairs (cos, -sin) of bins 512u.
// - inverse recombination: the same two forms with (cos, -sin) in place of the halved values at
//   levels 1, 2 and 4; level 3 reads the level-0 table.
#pragma once

#include <cstdint>

namespace vexaperf {

// Forward (exponent -2πi) or unscaled inverse (+2πi) DFT of n interleaved complex points from src
// to dst in natural order; dst may be src. work: 16n bytes, 16-byte aligned; the passes run in dst
// instead when it is aligned and distinct from src. Level 1: n = 64 .. 16384.
void ComplexFFTFusedForwardF64_L1(const double* src, double* dst, uint64_t n,
                                  const double* twiddles, const int32_t* permutation, void* work);
void ComplexFFTFusedInverseF64_L1(const double* src, double* dst, uint64_t n,
                                  const double* twiddles, const int32_t* permutation, void* work);
// Level 2: n = 8 (no table, no work area read) and 16 .. 65536.
void ComplexFFTFwdKernelF64_L2(const double* src, double* dst, uint64_t n, const double* twiddles,
                               const int32_t* bitReverse, void* work);
void ComplexFFTInvKernelF64_L2(const double* src, double* dst, uint64_t n, const double* twiddles,
                               const int32_t* bitReverse, void* work);

// -8 null data, -6 count < 1; 1.0 touches nothing; ±0.0 stores +0.0 everywhere; any other factor
// (NaN too) multiplies. 0 on success.
int32_t MultiplyConstInPlaceF64_L1(double factor, double* data, int32_t count);
int32_t MultiplyConstInPlaceF64_L2(double factor, double* data, int32_t count);

// Elements 2 .. 2n-1 of data: the n-point DFT of the real signal read as complex pairs becomes
// Re X1, Im X1, ..., Re X(n-1), Im X(n-1) of its real spectrum; elements 0 and 1 untouched.
// n a multiple of 8 (of 1024 from the two-level size); direction has no effect.
void RealFFTForwardRecombineF64_L1(double* data, int32_t n, const double* table);
void RealFFTRecombineFwdF64_L2(double* data, int32_t n, int32_t direction, const double* table);

// Elements 2 .. N-1 of the spectrum in src (N = 2·halfLength) become, in dst, twice the
// half-length complex spectrum whose inverse is the signal read as complex pairs. src may be
// dst; elements 0 and 1 are neither read nor written; direction has no effect.
#define VEXA_DECLARE_INVERSE_RECOMBINE_F64(SFX)                                            \
  void RealFFTInverseRecombineF64##SFX(const double* src, double* dst, int32_t halfLength, \
                                       int32_t direction, const double* table);
VEXA_DECLARE_INVERSE_RECOMBINE_F64(_L1)
VEXA_DECLARE_INVERSE_RECOMBINE_F64(_L2)
VEXA_DECLARE_INVERSE_RECOMBINE_F64(_L3)
VEXA_DECLARE_INVERSE_RECOMBINE_F64(_L4)
#undef VEXA_DECLARE_INVERSE_RECOMBINE_F64

// Half lengths from which the levels' recombination tables take their two-level form.
inline constexpr int32_t kTwoLevelRecombineHalfF64_L1 = 1 << 17;
inline constexpr int32_t kTwoLevelRecombineHalfF64_L2 = 1 << 16;
inline constexpr int32_t kTwoLevelRecombineHalfF64_L4 = 1 << 18;

}  // namespace vexaperf
