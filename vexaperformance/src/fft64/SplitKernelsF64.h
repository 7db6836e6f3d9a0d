// The double kernels of levels 2 and 4 that no entry calls. Tables as in MiddleOrdersF64.h (index
// table and pass twiddles of n or P points); work areas and twiddle arrays 16-byte aligned.
//
// - KernelSplit: n = 8 (no table, no work area) or a power of two from 16, separate real and
//   imaginary arrays in natural order; the sources are read whole before the destinations are
//   written. work: 16n bytes.
// - ButterfliesSplit: in place on arrays in bit-reversed order, natural order out; n a power of
//   two from 16. work: 16n bytes.
// - ColumnPair(Split): columns 0 and 1 of a P × 8 matrix (row stride 8 elements), P a power of two
//   from 16: their spectra at points 0..P-1 and P..2P-1 of dst in the paired split layout.
//   work: 32P bytes; the split form runs in dst (16-byte aligned).
// - Radix8Final(Split): eight rows of f points (paired split, row k = digit k) joined point by
//   point, Z_m[p] = sum over k of y_k[p]·w_k(p)·W8^(km), for points 0..n-1 of each output row
//   (n < 2: nothing). twiddles: per point pair seven (Re, Re, Im, Im) entries of w_1 .. w_7.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_DECLARE_SPLIT_KERNELS_F64(SFX)                                                        \
  void ComplexFFTFwdKernelSplitF64##SFX(const double* srcRe, const double* srcIm, double* dstRe,   \
                                        double* dstIm, int32_t n, const double* twiddles,          \
                                        const int32_t* bitReverse, void* work);                    \
  void ComplexFFTInvKernelSplitF64##SFX(const double* srcRe, const double* srcIm, double* dstRe,   \
                                        double* dstIm, int32_t n, const double* twiddles,          \
                                        const int32_t* bitReverse, void* work);                    \
  void ComplexFFTFwdButterfliesSplitF64##SFX(double* re, double* im, int64_t n,                    \
                                             const double* twiddles, void* work);                  \
  void ComplexFFTInvButterfliesSplitF64##SFX(double* re, double* im, int64_t n,                    \
                                             const double* twiddles, void* work);                  \
  void ComplexFFTFwdColumnPairF64##SFX(const double* src, double* dst, int64_t P,                  \
                                       const double* twiddles, const int32_t* bitReverse,          \
                                       double* work);                                              \
  void ComplexFFTInvColumnPairF64##SFX(const double* src, double* dst, int64_t P,                  \
                                       const double* twiddles, const int32_t* bitReverse,          \
                                       double* work);                                              \
  void ComplexFFTFwdColumnPairSplitF64##SFX(const double* srcRe, const double* srcIm, double* dst, \
                                            int64_t P, const double* twiddles,                     \
                                            const int32_t* bitReverse);                            \
  void ComplexFFTInvColumnPairSplitF64##SFX(const double* srcRe, const double* srcIm, double* dst, \
                                            int64_t P, const double* twiddles,                     \
                                            const int32_t* bitReverse);                            \
  void ComplexFFTFwdRadix8FinalF64##SFX(const double* src, double* dst, int64_t f, int64_t n,      \
                                        const double* twiddles);                                   \
  void ComplexFFTInvRadix8FinalF64##SFX(const double* src, double* dst, int64_t f, int64_t n,      \
                                        const double* twiddles);                                   \
  void ComplexFFTFwdRadix8FinalSplitF64##SFX(const double* src, double* dstRe, double* dstIm,      \
                                             int64_t f, int32_t n, const double* twiddles);        \
  void ComplexFFTInvRadix8FinalSplitF64##SFX(const double* src, double* dstRe, double* dstIm,      \
                                             int64_t f, int32_t n, const double* twiddles);
VEXA_DECLARE_SPLIT_KERNELS_F64(_L2)
VEXA_DECLARE_SPLIT_KERNELS_F64(_L4)
#undef VEXA_DECLARE_SPLIT_KERNELS_F64

}  // namespace vexaperf
