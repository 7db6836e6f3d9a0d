// Dispatch tables of the cross-correlation. Only level 0 has its entries so far; the other
// slots run them until the direct correlation kernels of the higher levels exist.
#include "dispatch/Operations.h"
#include "xcorr/CrossCorrelation.h"

namespace vexaperf {

VEXA_DISPATCH_DEFINE(int32_t, CrossCorrelationF32,
                     (const float* src1, int32_t len1, const float* src2, int32_t len2, float* dst,
                      int32_t dstLen, int32_t lowLag),
                     (src1, len1, src2, len2, dst, dstLen, lowLag), CrossCorrelationF32_L0,
                     CrossCorrelationF32_L0, CrossCorrelationF32_L0, CrossCorrelationF32_L0,
                     CrossCorrelationF32_L0, CrossCorrelationF32_L0, CrossCorrelationF32_L0)
VEXA_DISPATCH_DEFINE(int32_t, CrossCorrelationF64,
                     (const double* src1, int32_t len1, const double* src2, int32_t len2,
                      double* dst, int32_t dstLen, int32_t lowLag),
                     (src1, len1, src2, len2, dst, dstLen, lowLag), CrossCorrelationF64_L0,
                     CrossCorrelationF64_L0, CrossCorrelationF64_L0, CrossCorrelationF64_L0,
                     CrossCorrelationF64_L0, CrossCorrelationF64_L0, CrossCorrelationF64_L0)

}  // namespace vexaperf
