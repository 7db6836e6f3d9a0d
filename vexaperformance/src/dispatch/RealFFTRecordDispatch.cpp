// Dispatch tables of the real-FFT record's create and free. A record is laid out for the level
// that builds it and is read only by that level's transforms, so a precision's create and free
// slots hold the level members exactly where its transform slots hold the level entries.
#include "dispatch/Operations.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTCreateF32,
                     (RealFFTSpecF32 * *out, int32_t order, int32_t flag, int32_t hint),
                     (out, order, flag, hint), RealFFTCreateF32, RealFFTCreateF32_L1,
                     RealFFTCreateF32_L2, RealFFTCreateF32_L3, RealFFTCreateF32_L4,
                     RealFFTCreateF32_L5, RealFFTCreateF32_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTCreateF64,
                     (RealFFTSpecF64 * *out, int32_t order, int32_t flag, int32_t hint),
                     (out, order, flag, hint), RealFFTCreateF64, RealFFTCreateF64_L1,
                     RealFFTCreateF64_L2, RealFFTCreateF64_L3, RealFFTCreateF64_L4,
                     RealFFTCreateF64_L5, RealFFTCreateF64_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTFreeF32, (RealFFTSpecF32 * spec), (spec),
                     RealFFTFreeF32, RealFFTFreeF32_L1, RealFFTFreeF32_L2, RealFFTFreeF32_L3,
                     RealFFTFreeF32_L4, RealFFTFreeF32_L5, RealFFTFreeF32_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTFreeF64, (RealFFTSpecF64 * spec), (spec),
                     RealFFTFreeF64, RealFFTFreeF64_L1, RealFFTFreeF64_L2, RealFFTFreeF64_L3,
                     RealFFTFreeF64_L4, RealFFTFreeF64_L5, RealFFTFreeF64_L6)

}  // namespace vexaperf
