// Level-3 double transform: scalar radix-4 kernels on interleaved points already in bit-reversed
// order, the pair-table permutations, the scaling, the forward recombination and the large
// orders built on them. Tables are the level-3 record's (the level-0 formats of KernelsF64.h on
// the kernel path; for complex orders 14 and up a tile list of 32·rev(t) over m - 10 bits
// followed by the 1024-point pair table, and per depth the column records of the joins).
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// dst[rev(j)] = src[j] (arrays apart; n < 8 reads no table) and the same permutation in place
// (nothing below 4 points).
void BitReverseCopyF64_L3(const double* src, double* dst, int32_t n, const int32_t* table);
void BitReverseInPlaceF64_L3(double* data, int32_t n, const int32_t* table);

// n = 4 .. 4096 points in bit-reversed order become their forward DFT (exponent -2πi) or the
// unscaled inverse DFT (+2πi) in natural order, in place; twiddles: the radix-4 records of n.
void ComplexFFTFwdKernelF64_L3(double* data, int32_t n, const double* twiddles);
void ComplexFFTInvButterfliesF64_L3(double* data, int32_t n, const double* twiddles);

// -8 null data, -6 count < 1; 1.0 touches nothing; ±0.0 stores +0.0; else multiplies. 0 else.
int32_t MultiplyConstInPlaceF64_L3(double factor, double* data, int32_t count);

// Elements 2 .. 2n-1: the n-point DFT of the real signal read as complex pairs becomes
// Re X1, Im X1, ..., Re X(n-1), Im X(n-1); elements 0 and 1 untouched. direction is not read.
void RealFFTRecombineFwdF64_L3(double* data, int32_t n, int32_t direction, const double* table);

// Forward DFT of 2^m points (m = 13 .. 26) from src to dst (src may be dst; otherwise it is only
// read), times the record's scale when it scales forward. work: the record's workBytes,
// 16-byte aligned (not read at m = 13).
void ComplexFFTFwdLargeF64_L3(const RealFFTSpecF64* spec, const double* src, double* dst, int32_t m,
                              void* work);
// One block of 2^order points in bit-reversed order, transformed in place at `depth`.
void ComplexFFTFwdLargeStepF64_L3(const RealFFTSpecF64* spec, double* data, int32_t order,
                                  int32_t depth, void* work);
// Joins total/sub transformed blocks of sub points into the forward DFT of total points by
// radix-2 passes; table: e^(-2πij/total) for j < total/4.
void ComplexFFTRadix2CombineF64_L3(double* data, int32_t total, int32_t sub, const double* table);

}  // namespace vexaperf
