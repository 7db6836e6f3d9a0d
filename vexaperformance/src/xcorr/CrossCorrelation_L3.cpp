// Level-3 (SSSE3; slot 2 of the tables runs them too) cross-correlation entries and support
// routines: the shared entry and transform road bound to this level's kernels, real FFT and vector
// routines.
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

// Order matters: each piece uses the ones before it.
// clang-format off
#include "xcorr/CorrelationSupport.inc"
#include "xcorr/FFTCorrelation.inc"
#include "xcorr/CrossCorrelationEntry.inc"
#include "xcorr/CrossCorrelationLevel.inc"
// clang-format on

VEXA_CORR_KERNEL_RUNNER(RunnerL3, L3)

}  // namespace

VEXA_DEFINE_CORRELATION_SUPPORT(_L3, 3, _L3, false, FlipInPlaceF32_L3)
VEXA_DEFINE_CROSS_CORRELATION_LEVEL(_L3, _L3, _L3, _L3, RunnerL3)

}  // namespace vexaperf
