// Double large-order complex transforms of levels 1 and 2 and the butterfly routines they call on
// their leaves.
//
// The forward transforms take N = 2^order interleaved complex points from src to dst (src may be
// dst; otherwise it is not written), in natural order, times the record's scale when it scales
// forward: bit reversal of the whole array (by tiles for the larger orders), leaf transforms of
// sub-blocks (scaled right after), and radix-8/radix-4 combining passes over column strips in the
// work buffer (the record's workBytes, 16-byte aligned). The record must be of the same level and
// its real order order + 1. The nested steps transform one sub-block of an already permuted
// array in place, leaving it in the paired split layout (interleaved at depth 0).
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// Level 1: complex orders 15 to 27.
void ComplexFFTLargeForwardF64_L1(const RealFFTSpecF64* spec, const double* src, double* dst,
                                  int32_t order, void* work);
void ComplexFFTLargeForwardNestedF64_L1(const RealFFTSpecF64* spec, double* block, int32_t order,
                                        int32_t depth, void* work);
// Level 2: complex orders 17 to 27.
void ComplexFFTFwdLargeF64_L2(const RealFFTSpecF64* spec, const double* src, double* dst,
                              int32_t order, void* work);
void ComplexFFTFwdLargeStepF64_L2(const RealFFTSpecF64* spec, double* data, int32_t order,
                                  int32_t depth, void* work);

// n points in bit-reversed order, transformed in place (forward, or unscaled inverse) with the
// level's kernel twiddles of n: natural order out, interleaved for mode 1, paired split
// [re(2p), re(2p+1), im(2p), im(2p+1)] otherwise. work: 16n bytes, 16-byte aligned, used only
// when the block is not. Level 1: n = 2^11 .. 2^14; level 2: n = 16 .. 65536.
void ComplexFFTButterfliesF64_L1(double* data, uint64_t n, const double* twiddles, void* work,
                                 int32_t interleave);
void ComplexFFTInvButterfliesF64_L1(double* data, uint64_t n, const double* twiddles, void* work,
                                    int32_t interleave);
void ComplexFFTFwdButterfliesF64_L2(double* block, uint64_t n, const double* twiddles, void* work,
                                    int32_t mode);
void ComplexFFTInvButterfliesF64_L2(double* block, uint64_t n, const double* twiddles, void* work,
                                    int32_t mode);

// Joins total/span consecutive transformed blocks of span interleaved points into the transform
// of total points by radix-2 passes, column strips of chunk/2 pairs (a pass whose span is below
// chunk does nothing); twiddles: total/4 points e^(-2πij/total). flag is not read.
void ComplexFFTRadix2CombineF64_L2(double* data, int32_t total, int32_t span,
                                   const double* twiddles, int32_t flag, int32_t chunk);

}  // namespace vexaperf
