// Dispatch tables of the double-precision real transforms. Only level 0 has its instances so
// far; the other slots run the level-0 entries until their levels' kernels exist.
#include "dispatch/Operations.h"
#include "fft64/RealFFTEntriesF64.h"

namespace vexaperf {

#define VEXA_REALFFT_F64_DISPATCH(Kind)                                                   \
  VEXA_DISPATCH_DEFINE(                                                                   \
      int32_t, DispatchRealFFT##Kind##F64,                                                \
      (const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work),        \
      (src, dst, spec, work), RealFFT##Kind##F64, RealFFT##Kind##F64, RealFFT##Kind##F64, \
      RealFFT##Kind##F64, RealFFT##Kind##F64, RealFFT##Kind##F64, RealFFT##Kind##F64)
VEXA_REALFFT_F64_DISPATCH(ForwardToPack)
VEXA_REALFFT_F64_DISPATCH(ForwardToCCS)
VEXA_REALFFT_F64_DISPATCH(InverseFromPack)
VEXA_REALFFT_F64_DISPATCH(InverseFromCCS)
#undef VEXA_REALFFT_F64_DISPATCH

}  // namespace vexaperf
