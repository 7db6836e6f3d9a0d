// Level-0 cross-correlation entries: dst[k] = r(lowLag + k) for k < dstLen, where
// r(L) = sum of src1[i] * src2[i + L] over the i where both exist, and 0 for lags without overlap.
// Status: 0; -8 a null pointer; -6 a length below 1; on the transform road -9 when a buffer cannot
// be had, or the negative status of a transform (the window then holds NaN).
// The dispatch tables CrossCorrelationF32 / CrossCorrelationF64 (dispatch/Operations.h) hold
// them in slot 0.
#pragma once

#include <cstdint>

namespace vexaperf {

int32_t CrossCorrelationF32_L0(const float* src1, int32_t len1, const float* src2, int32_t len2,
                               float* dst, int32_t dstLen, int32_t lowLag);
int32_t CrossCorrelationF64_L0(const double* src1, int32_t len1, const double* src2, int32_t len2,
                               double* dst, int32_t dstLen, int32_t lowLag);

}  // namespace vexaperf
