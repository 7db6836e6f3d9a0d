// The double kernels of levels 2 and 4 that no entry calls: the complex transform on separate
// real and imaginary arrays, its passes on bit-reversed arrays, the column-pair transforms of a
// P × 8 matrix and the radix-8 stage that joins the eight column spectra. Tables as in
// MiddleOrdersF64.h (index table and pass twiddles of n or P points); work areas and twiddle
// arrays 16-byte aligned.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_DECLARE_SPLIT_KERNELS_F64(SFX)                                                       \
  /* n = 8 (no table, no work area) or a power of two from 16; the sources are read whole        \
     before the destinations are written. work: 16n bytes. */                                     \
  void ComplexFFTFwdKernelSplitF64##SFX(const double* srcRe, const double* srcIm, double* dstRe,  \
                                        double* dstIm, int32_t n, const double* twiddles,        \
                                        const int32_t* bitReverse, void* work);                  \
  void ComplexFFTInvKernelSplitF64##SFX(const double* srcRe, const double* srcIm, double* dstRe,  \
                                        double* dstIm, int32_t n, const double* twiddles,        \
                                        const int32_t* bitReverse, void* work);                  \
  /* In place on arrays in bit-reversed order, natural order out; n a power of two from 16. */    \
  void ComplexFFTFwdButterfliesSplitF64##SFX(double* re, double* im, int64_t n,                   \
                                             const double* twiddles, void* work);                 \
  void ComplexFFTInvButterfliesSplitF64##SFX(double* re, double* im, int64_t n,                   \
                                             const double* twiddles, void* work);                 \
  /* Columns 0 and 1 of a P × 8 matrix (row stride 8 elements), P a power of two from 16: their   \
     spectra at points 0..P-1 and P..2P-1 of dst in the paired split layout. work: 32P bytes. */  \
  void ComplexFFTFwdColumnPairF64##SFX(const double* src, double* dst, int64_t P,                 \
                                       const double* twiddles, const int32_t* bitReverse,         \
                                       double* work);                                             \
  void ComplexFFTInvColumnPairF64##SFX(const double* src, double* dst, int64_t P,                 \
                                       const double* twiddles, const int32_t* bitReverse,         \
                                       double* work);                                             \
  void ComplexFFTFwdColumnPairSplitF64##SFX(const double* srcRe, const double* srcIm,             \
                                            double* dst, int64_t P, const double* twiddles,       \
                                            const int32_t* bitReverse);                           \
  void ComplexFFTInvColumnPairSplitF64##SFX(const double* srcRe, const double* srcIm,             \
                                            double* dst, int64_t P, const double* twiddles,       \
                                            const int32_t* bitReverse);                           \
  /* Eight rows of f points (paired split, row k = digit k) joined point by point: Z_m[p] = sum  \
     of y_k[p]·w_k(p)·W8^(km), points 0..n-1 of each output row (n < 2: nothing). twiddles: a    \
     block of seven (Re, Re, Im, Im) entries per point pair. */                                   \
  void ComplexFFTFwdRadix8FinalF64##SFX(const double* src, double* dst, int64_t f, int64_t n,     \
                                        const double* twiddles);                                  \
  void ComplexFFTInvRadix8FinalF64##SFX(const double* src, double* dst, int64_t f, int64_t n,     \
                                        const double* twiddles);                                  \
  void ComplexFFTFwdRadix8FinalSplitF64##SFX(const double* src, double* dstRe, double* dstIm,     \
                                             int64_t f, int32_t n, const double* twiddles);       \
  void ComplexFFTInvRadix8FinalSplitF64##SFX(const double* src, double* dstRe, double* dstIm,     \
                                             int64_t f, int32_t n, const double* twiddles);
VEXA_DECLARE_SPLIT_KERNELS_F64(_L2)
VEXA_DECLARE_SPLIT_KERNELS_F64(_L4)
#undef VEXA_DECLARE_SPLIT_KERNELS_F64

}  // namespace vexaperf
