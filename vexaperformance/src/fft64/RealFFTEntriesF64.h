// The level-0 double-precision real FFT entries.
//
// Spectrum layouts of N = 2^order reals (X[k] = Rk + i·Ik, k = 0..N/2):
//   Pack        [R0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2)]      N values ([R0, R1] at N = 2)
//   CCS         [R0, 0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2), 0] N+2 values (2 at N = 1)
//   head-packed [R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1)]      internal; N values
// Status: 0; -8 null record, src or dst; -17 not a double-precision record; -9 no work buffer.
// work may be null or any address: with positive record work bytes it is moved up to a multiple
// of 64, so callers pass workBytes + 64 bytes.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

int32_t RealFFTForwardToPackF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                                uint8_t* work);
int32_t RealFFTForwardToCCSF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                               uint8_t* work);
int32_t RealFFTInverseFromPackF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                                  uint8_t* work);
int32_t RealFFTInverseFromCCSF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                                 uint8_t* work);

}  // namespace vexaperf
