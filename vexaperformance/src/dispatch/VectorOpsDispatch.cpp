// Dispatch tables of the vector operations that the FFT computer calls.
#include "dispatch/Operations.h"
#include "vector/VectorOps.h"

namespace vexaperf {

VEXA_DISPATCH_DEFINE(int32_t, DispatchCopyF32, (const float* src, float* dst, int32_t n),
                     (src, dst, n), CopyF32, CopyF32_L1, CopyF32_L3, CopyF32_L3, CopyF32_L4,
                     CopyF32_L5, CopyF32_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchCopyF64, (const double* src, double* dst, int32_t n),
                     (src, dst, n), CopyF64, CopyF64_L1, CopyF64_L3, CopyF64_L3, CopyF64_L4,
                     CopyF64_L5, CopyF64_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchMultiplyInPlaceF32,
                     (const float* src, float* srcDst, int32_t n), (src, srcDst, n),
                     MultiplyInPlaceF32, MultiplyInPlaceF32_L1, MultiplyInPlaceF32_L3,
                     MultiplyInPlaceF32_L3, MultiplyInPlaceF32_L4, MultiplyInPlaceF32_L5,
                     MultiplyInPlaceF32_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchMultiplyInPlaceF64,
                     (const double* src, double* srcDst, int32_t n), (src, srcDst, n),
                     MultiplyInPlaceF64, MultiplyInPlaceF64_L1, MultiplyInPlaceF64_L3,
                     MultiplyInPlaceF64_L3, MultiplyInPlaceF64_L4, MultiplyInPlaceF64_L5,
                     MultiplyInPlaceF64_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchComplexMagnitudeF32,
                     (const float* src, float* dst, int32_t n), (src, dst, n), ComplexMagnitudeF32,
                     ComplexMagnitudeF32_L1, ComplexMagnitudeF32_L3, ComplexMagnitudeF32_L3,
                     ComplexMagnitudeF32_L4, ComplexMagnitudeF32_L5, ComplexMagnitudeF32_L6)
VEXA_DISPATCH_DEFINE(int32_t, DispatchComplexMagnitudeF64,
                     (const double* src, double* dst, int32_t n), (src, dst, n),
                     ComplexMagnitudeF64, ComplexMagnitudeF64_L1, ComplexMagnitudeF64_L3,
                     ComplexMagnitudeF64_L3, ComplexMagnitudeF64_L4, ComplexMagnitudeF64_L5,
                     ComplexMagnitudeF64_L6)

}  // namespace vexaperf
