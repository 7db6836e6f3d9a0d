// Level-5 double complex transforms (AVX, four doubles a vector, no fused multiply-add): the
// middle-order kernels, the butterfly routines on bit-reversed blocks, and the large orders.
//
// Between passes the data sit in the quad-split layout: four consecutive points as their four real
// parts, then their four imaginary parts (64 bytes). Twiddle records, one per pass after the
// first: per group of four butterflies p, for each multiplier j = 1 .. R-1 four cos(2πjp/RL) then
// four -sin(2πjp/RL) (L the span the pass joins, R its radix); all records hold n - R0 points.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// Forward (e^-2πi) or unscaled inverse DFT of n = 16 .. 131072 interleaved points from src to dst
// in natural order; dst may be src. bitReverse: n/4 + 1 entries 2·rev(i) over log2 n - 2 bits and
// a closing 0 (every fourth is read). work: 16n bytes, 32-byte aligned; not touched when dst is
// 32-byte aligned and distinct from src.
void ComplexFFTFwdKernelF64_L5(const double* src, double* dst, int64_t n, const double* twiddles,
                               const int32_t* bitReverse, double* work);
void ComplexFFTInvKernelF64_L5(const double* src, double* dst, int64_t n, const double* twiddles,
                               const int32_t* bitReverse, double* work);

// n >= 2048 points in bit-reversed order transformed in place (forward, or unscaled inverse):
// natural order out, interleaved for mode 1, quad-split for any other mode. work: 16n bytes,
// 32-byte aligned, used only when the block is not 32-byte aligned.
void ComplexFFTFwdButterfliesF64_L5(double* data, int64_t n, const double* twiddles, void* work,
                                    int32_t mode);
void ComplexFFTInvButterfliesF64_L5(double* data, int64_t n, const double* twiddles, void* work,
                                    int32_t mode);

// Forward DFT of 2^m interleaved points, m = 18 .. 27, from src to dst (src may be dst and is
// otherwise never written), times the record's scale when it scales forward. The record must be
// a level-5 (or level-6) record of real order m + 1; work: its workBytes, 32-byte aligned.
void ComplexFFTFwdLargeF64_L5(const RealFFTSpecF64* spec, const double* src, double* dst, int32_t m,
                              void* work);
// One sub-block of 2^m points of an already permuted array, in place: natural order out,
// quad-split at depth > 0, interleaved at depth 0.
void ComplexFFTFwdLargeStepF64_L5(const RealFFTSpecF64* spec, double* data, int32_t m,
                                  int32_t depth, void* work);

// Unscaled inverse DFT (e^+2πi) of M = 2^K interleaved points, K = 18 .. 27, in place, natural
// order, interleaved; each leaf block is scaled right after its transform when the record scales
// the inverse. The record must be a level-5 (or level-6) record of real order K + 1; work: its
// workBytes, 64-byte aligned.
void ComplexFFTInvLargeF64_L5(const RealFFTSpecF64* spec, double* data, int32_t K, void* work);
// One block of 2^K points of an already permuted array at depth > 0, in place: natural order
// out, quad-split.
void ComplexFFTInvLargeDepthF64_L5(const RealFFTSpecF64* spec, double* data, int32_t K,
                                   int32_t depth, void* work);

// Joins total/span transformed blocks of span interleaved points by radix-2 passes in column
// strips of chunk/2; twiddles: total/4 points e^(-2πij/total). mode is not read.
void ComplexFFTRadix2CombineF64_L5(double* data, int32_t total, int32_t span,
                                   const double* twiddles, int32_t mode, int32_t chunk);

}  // namespace vexaperf
