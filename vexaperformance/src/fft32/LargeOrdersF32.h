// Level-0 complex transforms of 2^11 to 2^27 points behind the real transforms of the large
// orders: 1024-point blocks joined by radix-2 passes, or a row/column split.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

void ComplexFFTLargeF32(const RealFFTSpecF32* spec, const float* src, float* dst, int index,
                        float* work);
void ComplexFFTSplitF32(const RealFFTSpecF32* spec, float* data, int index, int depth, float* work);
void ComplexFFTCombineF32(float* data, int a, int b, const float* table);
void ComplexFFTLargeInverseF32(const RealFFTSpecF32* spec, const float* src, float* dst, int index,
                               float* work);
void ComplexFFTLargeInverseStepF32(const RealFFTSpecF32* spec, float* data, int index, int depth,
                                   float* work);
void ComplexFFTInvRadix2PassesF32(float* data, int total, int block, const float* table);

}  // namespace vexaperf
