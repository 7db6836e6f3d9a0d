// Level-6 (AVX2 with FMA) complex transforms of the double real FFT: the radix kernels of the
// middle orders, the block kernels on bit-reversed blocks and the large-order forward transform.
//
// Split-by-4 layout: four consecutive points as their four real parts, then their four imaginary
// parts (64 bytes). Twiddle tables are the record's (`twiddles`: one section per twiddled pass,
// groups of four positions holding cos and -sin per power; `stageTwiddles`: the column passes).
// Every complex product is two multiplications and two fused multiply-adds.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// M = 16 .. 131072 interleaved points from src to dst in natural order, unnormalised (forward
// e^(-2πi·kn/M), inverse e^(+2πi·kn/M)); src may be dst, otherwise they must not overlap.
// twiddles and bitReversal: the level-6 record's tables of complex order log2 M. The passes run in
// dst when it is distinct from src and 32-byte aligned, else in work (16·M bytes, 32-byte aligned).
void ComplexFFTFwdButterfliesF64_L6(const double* src, double* dst, int64_t M,
                                    const double* twiddles, const int32_t* bitReversal, void* work);
void ComplexFFTInvButterfliesF64_L6(const double* src, double* dst, int64_t M,
                                    const double* twiddles, const int32_t* bitReversal, void* work);

// d = 2^14 .. 2^17 interleaved points in bit-reversed order, transformed in place into their
// unnormalised DFT in natural order, split-by-4 layout. work (16·d bytes, 32-byte aligned) holds
// the passes when data is not 32-byte aligned.
void ComplexFFTFwdBlockButterfliesF64_L6(double* data, int64_t d, const double* twiddles,
                                         void* work);
void ComplexFFTInvBlockButterfliesF64_L6(double* data, int64_t d, const double* twiddles,
                                         void* work);

// Forward complex FFT of M = 2^L points (L = 18 .. 27) with the record's forward scaling, src to
// dst (equal, or not overlapping), natural order, interleaved. spec: the level-6 record of real
// order L + 1; work: the record's workBytes, 64-byte aligned.
void RealFFTForwardLargeOrderF64_L6(const RealFFTSpecF64* spec, const double* src, double* dst,
                                    int32_t L, void* work);
// The same decomposition on 2^L points already in bit-reversed order, in place, at recursion
// depth `depth` (>= 1): the result stays in split-by-4 layout.
void RealFFTForwardLargeOrderBlockF64_L6(const RealFFTSpecF64* spec, double* data, int32_t L,
                                         int32_t depth, void* work);

// Unscaled inverse DFT (e^+2πi) of M = 2^K interleaved points, K = 18 .. 27, in place, natural
// order, interleaved; each leaf block is scaled right after its transform when the record scales
// the inverse. The record must be a level-5 (or level-6) record of real order K + 1; work: its
// workBytes, 64-byte aligned.
void ComplexFFTInvLargeF64_L6(const RealFFTSpecF64* spec, double* data, int32_t K, void* work);
// One block of 2^K points of an already permuted array at depth > 0, in place: natural order
// out, quad-split.
void ComplexFFTInvLargeDepthF64_L6(const RealFFTSpecF64* spec, double* data, int32_t K,
                                   int32_t depth, void* work);

}  // namespace vexaperf
