// Dispatch tables of the cross-correlation: slot i holds level i's entry, slot 2 the level-3
// entry (built without MOVBE, so that it runs on every processor of level 2).
#include "dispatch/Operations.h"
#include "xcorr/CrossCorrelation.h"

namespace vexaperf {

VEXA_DISPATCH_DEFINE(int32_t, CrossCorrelationF32,
                     (const float* src1, int32_t len1, const float* src2, int32_t len2, float* dst,
                      int32_t dstLen, int32_t lowLag),
                     (src1, len1, src2, len2, dst, dstLen, lowLag), CrossCorrelationF32_L0,
                     CrossCorrelationF32_L1, CrossCorrelationF32_L3, CrossCorrelationF32_L3,
                     CrossCorrelationF32_L4, CrossCorrelationF32_L5, CrossCorrelationF32_L6)
VEXA_DISPATCH_DEFINE(int32_t, CrossCorrelationF64,
                     (const double* src1, int32_t len1, const double* src2, int32_t len2,
                      double* dst, int32_t dstLen, int32_t lowLag),
                     (src1, len1, src2, len2, dst, dstLen, lowLag), CrossCorrelationF64_L0,
                     CrossCorrelationF64_L1, CrossCorrelationF64_L3, CrossCorrelationF64_L3,
                     CrossCorrelationF64_L4, CrossCorrelationF64_L5, CrossCorrelationF64_L6)

}  // namespace vexaperf
