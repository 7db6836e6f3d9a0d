// Double inverse large orders of levels 1 to 4: the unnormalised inverse DFT
// y[t] = Σ z[k]·e^(+2πi·kt/n) of n = 2^m interleaved points, natural order in and out, from src to
// dst (src may be dst; otherwise it is only read), times the record's scale when it scales the
// inverse (each point once, at its leaf). The record must be of the same level and of real order
// m + 1; it is read with the forward transform's decomposition and column tables. work: the
// record's workBytes, 16-byte aligned.
//   level 1: m = 15 .. 27; levels 2 and 4: m = 17 .. 27; level 3: m = 13 .. 26.
// The steps transform one block of 2^order points, already in bit-reversed order, in place at
// `depth` (levels 1, 2, 4 leave a block below depth 0 in the paired split layout).
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

#define VEXA_DECLARE_INVERSE_LARGE_F64(SFX)                                                      \
  void RealFFTInverseLargeOrderF64##SFX(const RealFFTSpecF64* spec, const double* src,           \
                                        double* dst, int32_t m, void* work);                     \
  void RealFFTInverseLargeOrderStepF64##SFX(const RealFFTSpecF64* spec, double* data, int32_t m, \
                                            int32_t depth, void* work);
VEXA_DECLARE_INVERSE_LARGE_F64(_L1)
VEXA_DECLARE_INVERSE_LARGE_F64(_L2)
VEXA_DECLARE_INVERSE_LARGE_F64(_L3)
VEXA_DECLARE_INVERSE_LARGE_F64(_L4)
#undef VEXA_DECLARE_INVERSE_LARGE_F64

// Joins total/sub transformed blocks of sub points into the unnormalised inverse DFT of total
// points by radix-2 passes; table: e^(-2πij/total) for j < total/4 (read conjugated).
void ComplexFFTInvRadix2CombineF64_L3(double* data, int32_t total, int32_t sub,
                                      const double* table);

}  // namespace vexaperf
