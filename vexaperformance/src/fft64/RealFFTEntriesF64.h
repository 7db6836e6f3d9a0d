// The double-precision real FFT entries of every level (suffix _Lk; none at level 0).
//
// Spectrum layouts of N = 2^order reals (X[k] = Rk + i·Ik, k = 0..N/2):
//   Pack        [R0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2)]      N values ([R0, R1] at N = 2)
//   CCS         [R0, 0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2), 0] N+2 values (2 at N = 1)
//   head-packed [R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1)]      internal; N values
// Status: 0; -8 null record, src or dst; -17 not a double-precision record, or a record built
// for another level; -9 no work buffer.
// work may be null or any address: with positive record work bytes it is moved up to a multiple
// of 64, so a caller's buffer must hold the record's work bytes + 63 (the size queries report
// + 64); the entries cannot check its size.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

#define VEXA_REALFFT_ENTRIES_F64(S)                                                                \
  int32_t RealFFTForwardToPackF64##S(const double* src, double* dst, const RealFFTSpecF64* spec,   \
                                     uint8_t* work);                                               \
  int32_t RealFFTForwardToCCSF64##S(const double* src, double* dst, const RealFFTSpecF64* spec,    \
                                    uint8_t* work);                                                \
  int32_t RealFFTInverseFromPackF64##S(const double* src, double* dst, const RealFFTSpecF64* spec, \
                                       uint8_t* work);                                             \
  int32_t RealFFTInverseFromCCSF64##S(const double* src, double* dst, const RealFFTSpecF64* spec,  \
                                      uint8_t* work);
VEXA_REALFFT_ENTRIES_F64()
VEXA_REALFFT_ENTRIES_F64(_L1)
VEXA_REALFFT_ENTRIES_F64(_L2)
VEXA_REALFFT_ENTRIES_F64(_L3)
VEXA_REALFFT_ENTRIES_F64(_L4)
VEXA_REALFFT_ENTRIES_F64(_L5)
VEXA_REALFFT_ENTRIES_F64(_L6)
#undef VEXA_REALFFT_ENTRIES_F64

}  // namespace vexaperf
