// Dispatch tables of the real-FFT record's create and free. A record is laid out for the level
// that builds it and the transform slots still hold the level-0 entries, so every slot of create
// and free holds the level-0 members too; a precision's level members move in here together with
// that level's transforms.
#include "dispatch/Operations.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTCreateF32,
                     (RealFFTSpecF32 * *out, int32_t order, int32_t flag, int32_t hint),
                     (out, order, flag, hint), RealFFTCreateF32, RealFFTCreateF32, RealFFTCreateF32,
                     RealFFTCreateF32, RealFFTCreateF32, RealFFTCreateF32, RealFFTCreateF32)
VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTCreateF64,
                     (RealFFTSpecF64 * *out, int32_t order, int32_t flag, int32_t hint),
                     (out, order, flag, hint), RealFFTCreateF64, RealFFTCreateF64, RealFFTCreateF64,
                     RealFFTCreateF64, RealFFTCreateF64, RealFFTCreateF64, RealFFTCreateF64)
VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTFreeF32, (RealFFTSpecF32 * spec), (spec),
                     RealFFTFreeF32, RealFFTFreeF32, RealFFTFreeF32, RealFFTFreeF32, RealFFTFreeF32,
                     RealFFTFreeF32, RealFFTFreeF32)
VEXA_DISPATCH_DEFINE(int32_t, DispatchRealFFTFreeF64, (RealFFTSpecF64 * spec), (spec),
                     RealFFTFreeF64, RealFFTFreeF64, RealFFTFreeF64, RealFFTFreeF64, RealFFTFreeF64,
                     RealFFTFreeF64, RealFFTFreeF64)

}  // namespace vexaperf
