// Cross-correlation entries of every level (_L0 .. _L6; level 2 runs level 3's):
// dst[k] = r(lowLag + k) for k < dstLen, where r(L) = sum of src1[i] * src2[i + L] over the i
// where both exist, and 0 for lags without overlap. Status: 0; -8 a null pointer; -6 a length
// below 1; on the transform road -9 when a buffer cannot be had, or the negative status of a
// transform (the window then holds NaN).
// Every level has the same checks, estimate, thresholds, runs and transform road
// (CrossCorrelationEntry.inc, FFTCorrelation.inc); they differ in the routines they bind and
// so in the last bits of their sums. The dispatch tables CrossCorrelationF32 /
// CrossCorrelationF64 (dispatch/Operations.h) hold them in slots 0 to 6.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_CROSS_CORRELATION_ENTRIES(E)                                                          \
  int32_t CrossCorrelationF32##E(const float* src1, int32_t len1, const float* src2, int32_t len2, \
                                 float* dst, int32_t dstLen, int32_t lowLag);                      \
  int32_t CrossCorrelationF64##E(const double* src1, int32_t len1, const double* src2,             \
                                 int32_t len2, double* dst, int32_t dstLen, int32_t lowLag);
VEXA_CROSS_CORRELATION_ENTRIES(_L0)
VEXA_CROSS_CORRELATION_ENTRIES(_L1)
VEXA_CROSS_CORRELATION_ENTRIES(_L3)
VEXA_CROSS_CORRELATION_ENTRIES(_L4)
VEXA_CROSS_CORRELATION_ENTRIES(_L5)
VEXA_CROSS_CORRELATION_ENTRIES(_L6)
#undef VEXA_CROSS_CORRELATION_ENTRIES

}  // namespace vexaperf
