// The level-0 single-precision real FFT entries: src, dst, record, optional work buffer.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

int RealFFTForwardToPackF32(const float* src, float* dst, const RealFFTSpecF32* spec,
                            uint8_t* work);
int RealFFTForwardToCCSF32(const float* src, float* dst, const RealFFTSpecF32* spec, uint8_t* work);
int RealFFTInverseFromPackF32(const float* src, float* dst, const RealFFTSpecF32* spec,
                              uint8_t* work);
int RealFFTInverseFromCCSF32(const float* src, float* dst, const RealFFTSpecF32* spec,
                             uint8_t* work);

}  // namespace vexaperf
