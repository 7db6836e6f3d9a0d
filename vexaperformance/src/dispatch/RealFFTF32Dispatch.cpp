// Dispatch tables of the single-precision real transforms: each level's own entries, which take
// only the records of their level's create (RealFFTRecordDispatch.cpp).
#include "dispatch/Operations.h"
#include "fft32/RealFFTEntriesF32.h"

namespace vexaperf {

#define VEXA_REALFFT_F32_DISPATCH(Kind)                                                           \
  VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFT##Kind##F32,                                       \
                       (const float* src, float* dst, const RealFFTSpecF32* spec, uint8_t* work), \
                       (src, dst, spec, work), RealFFT##Kind##F32, RealFFT##Kind##F32_L1,         \
                       RealFFT##Kind##F32_L2, RealFFT##Kind##F32_L3, RealFFT##Kind##F32_L4,       \
                       RealFFT##Kind##F32_L5, RealFFT##Kind##F32_L6)
VEXA_REALFFT_F32_DISPATCH(ForwardToPack)
VEXA_REALFFT_F32_DISPATCH(ForwardToCCS)
VEXA_REALFFT_F32_DISPATCH(InverseFromPack)
VEXA_REALFFT_F32_DISPATCH(InverseFromCCS)
#undef VEXA_REALFFT_F32_DISPATCH

}  // namespace vexaperf
