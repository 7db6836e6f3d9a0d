// Level-0 (SSE2) cross-correlation entries: direct runs computed inline, the transform road on
// the level-0 real FFT.
#include "xcorr/CrossCorrelation.h"

#include <emmintrin.h>

#include <cstdint>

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
#include "xcorr/DirectCorrelationL0.inc"
#include "xcorr/FFTCorrelation.inc"
#include "xcorr/CrossCorrelationEntry.inc"
#include "xcorr/CrossCorrelationLevel.inc"
// clang-format on

struct RunnerL0 {
  template <typename T>
  static void Run(CorrRole role, const T* a, const T* b, int64_t n, T* out, int64_t count) {
    CorrelationRun(role, a, b, n, out, count);
  }
};

}  // namespace

VEXA_DEFINE_CROSS_CORRELATION_LEVEL(_L0, , _L0, , RunnerL0)

}  // namespace vexaperf
