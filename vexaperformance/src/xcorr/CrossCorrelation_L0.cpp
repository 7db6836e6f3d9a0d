// Level-0 (SSE2) cross-correlation entries and support routines: direct runs computed inline,
// the transform road on the level-0 real FFT.
#include "xcorr/CrossCorrelation.h"

#include <emmintrin.h>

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
#include "xcorr/DirectCorrelationL0.inc"

struct RunnerL0 {
  template <typename T>
  static void Run(CorrRole role, const T* a, const T* b, int64_t n, T* out, int64_t count) {
    CorrelationRun(role, a, b, n, out, count);
  }
};

}  // namespace

VEXA_CROSS_CORRELATION_LEVEL(_L0, , _L0, , 0, false, ReverseWordsF32, RunnerL0)

}  // namespace vexaperf
