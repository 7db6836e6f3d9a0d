// The level-5 large orders on the large-order check of levels 1 and 2.
#pragma once

#include "LargeOrdersF64Check.h"
#include "fft64/Level5F64.h"

namespace vexaperf::largef64test {

inline const LargeLevelUnderTest kLevel5 = {5, RealFFTCreateF64_L5, RealFFTFreeF64_L5,
                                            ComplexFFTFwdLargeF64_L5};

}  // namespace vexaperf::largef64test
