// The level-3 large-order transform on the shared large-order check.
#pragma once

#include "LargeOrdersF64Check.h"
#include "fft64/Level3F64.h"

namespace vexaperf::largef64test {

inline const LargeLevelUnderTest kLevel3 = {3, RealFFTCreateF64_L3, RealFFTFreeF64_L3,
                                            ComplexFFTFwdLargeF64_L3};

}  // namespace vexaperf::largef64test
