// Dispatch tables of the double-precision real transforms: each level's own entries, which take
// only the records of their level's create (RealFFTRecordDispatch.cpp).
#include "dispatch/Operations.h"
#include "fft64/RealFFTEntriesF64.h"

namespace vexaperf {

#define VEXA_REALFFT_F64_DISPATCH(Kind)                                                         \
  VEXA_DISPATCH_DEFINE(                                                                         \
      int32_t, DispatchRealFFT##Kind##F64,                                                      \
      (const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work),              \
      (src, dst, spec, work), RealFFT##Kind##F64, RealFFT##Kind##F64_L1, RealFFT##Kind##F64_L2, \
      RealFFT##Kind##F64_L3, RealFFT##Kind##F64_L4, RealFFT##Kind##F64_L5, RealFFT##Kind##F64_L6)
VEXA_REALFFT_F64_DISPATCH(ForwardToPack)
VEXA_REALFFT_F64_DISPATCH(ForwardToCCS)
VEXA_REALFFT_F64_DISPATCH(InverseFromPack)
VEXA_REALFFT_F64_DISPATCH(InverseFromCCS)
#undef VEXA_REALFFT_F64_DISPATCH

}  // namespace vexaperf
