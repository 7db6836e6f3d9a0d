// Level-6 (AVX2 with fused multiply-add) cross-correlation entries and support routines.
#include "dispatch/LevelTarget.h"
#include "xcorr/CrossCorrelation.h"

#include <cstdint>
#include <cstring>

#include "fft32/RealFFTEntriesF32.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/Status.h"
#include "vector/VectorOps.h"
#include "xcorr/CorrKernels.h"
#include "xcorr/CorrelationSupport.h"

namespace vexaperf {
namespace {
#include "xcorr/CrossCorrelationLevel.inc"
}  // namespace

VEXA_CROSS_CORRELATION_KERNEL_LEVEL(6, true)

}  // namespace vexaperf
