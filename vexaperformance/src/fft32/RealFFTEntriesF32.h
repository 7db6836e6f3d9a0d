// The single-precision real FFT entries of every level: src, dst, record, optional work buffer.
// A record is accepted only by the entries of the level that built it (-17 otherwise). A
// caller's work buffer must hold the record's work size plus 63 bytes (the size queries report
// plus 64): it is used from its first 64-byte boundary, and the entries cannot check its size.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

#define VEXA_REALFFT_ENTRIES_F32(S)                                                          \
  int RealFFTForwardToPackF32##S(const float* src, float* dst, const RealFFTSpecF32* spec,   \
                                 uint8_t* work);                                             \
  int RealFFTForwardToCCSF32##S(const float* src, float* dst, const RealFFTSpecF32* spec,    \
                                uint8_t* work);                                              \
  int RealFFTInverseFromPackF32##S(const float* src, float* dst, const RealFFTSpecF32* spec, \
                                   uint8_t* work);                                           \
  int RealFFTInverseFromCCSF32##S(const float* src, float* dst, const RealFFTSpecF32* spec,  \
                                  uint8_t* work);
VEXA_REALFFT_ENTRIES_F32()
VEXA_REALFFT_ENTRIES_F32(_L1)
VEXA_REALFFT_ENTRIES_F32(_L2)
VEXA_REALFFT_ENTRIES_F32(_L3)
VEXA_REALFFT_ENTRIES_F32(_L4)
VEXA_REALFFT_ENTRIES_F32(_L5)
VEXA_REALFFT_ENTRIES_F32(_L6)
#undef VEXA_REALFFT_ENTRIES_F32

}  // namespace vexaperf
