// The level-4 double kernel set: the level-2 set (MiddleOrdersF64.h, LargeOrdersLevelsF64.h, with
// the same arguments and results) built again for level 4. The forward recombination keeps the
// folded table below n = 2^18, and the large orders follow level 4's own decomposition: 32 × 32
// tiles from complex order 18, tile to tile between distinct arrays below 23, else the source
// copied first in 128 MiB pieces; leaves of at most 2^16 points, one nesting from 25.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

void ComplexFFTFwdKernelF64_L4(const double* src, double* dst, uint64_t n, const double* twiddles,
                               const int32_t* bitReverse, void* work);
void ComplexFFTInvKernelF64_L4(const double* src, double* dst, uint64_t n, const double* twiddles,
                               const int32_t* bitReverse, void* work);
int32_t MultiplyConstInPlaceF64_L4(double factor, double* data, int32_t count);
void RealFFTRecombineFwdF64_L4(double* data, int32_t n, int32_t direction, const double* table);

void ComplexFFTFwdButterfliesF64_L4(double* block, uint64_t n, const double* twiddles, void* work,
                                    int32_t mode);
void ComplexFFTInvButterfliesF64_L4(double* block, uint64_t n, const double* twiddles, void* work,
                                    int32_t mode);

// Complex orders 17 to 27.
void ComplexFFTFwdLargeF64_L4(const RealFFTSpecF64* spec, const double* src, double* dst,
                              int32_t order, void* work);
void ComplexFFTFwdLargeStepF64_L4(const RealFFTSpecF64* spec, double* data, int32_t order,
                                  int32_t depth, void* work);
void ComplexFFTRadix2CombineF64_L4(double* data, int32_t total, int32_t span,
                                   const double* twiddles, int32_t flag, int32_t chunk);

}  // namespace vexaperf
