// The thirty dispatched operations of the library. Their tables are defined family by family
// in src/dispatch/*Dispatch.cpp (see dispatch/Dispatch.h).
#pragma once

#include <cstdint>

#include "dispatch/Dispatch.h"

namespace vexaperf {

// Width and height of an image region; travels as one 64-bit value, width in the low half.
struct ImageSize {
  int32_t width;
  int32_t height;
};
static_assert(sizeof(ImageSize) == 8);

// The real-transform record (fftrecord/RealFFTRecord.h).
template <typename Real>
struct RealFFTSpec;
using RealFFTSpecF32 = RealFFTSpec<float>;
using RealFFTSpecF64 = RealFFTSpec<double>;

// Maxima of an image region: source, row step in bytes, size, result.
VEXA_DISPATCH_DECLARE(int32_t, MaxU8Op,
                      (const uint8_t* src, int32_t step, ImageSize size, uint8_t* out))
VEXA_DISPATCH_DECLARE(int32_t, MaxS16Op,
                      (const int16_t* src, int32_t step, ImageSize size, int16_t* out))
VEXA_DISPATCH_DECLARE(int32_t, MaxU16Op,
                      (const uint16_t* src, int32_t step, ImageSize size, uint16_t* out))
VEXA_DISPATCH_DECLARE(int32_t, MaxF32Op,
                      (const float* src, int32_t step, ImageSize size, float* out))

// Point-wise maxima: dst[i] = max(a[i], b[i]).
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxU8Op,
                      (const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t n))
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxU16Op,
                      (const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t n))
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxF32Op,
                      (const float* a, const float* b, float* dst, uint32_t n))
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxF64Op,
                      (const double* a, const double* b, double* dst, uint32_t n))

// Dot products.
VEXA_DISPATCH_DECLARE(int32_t, DotProductF32Op,
                      (const float* a, const float* b, int32_t n, float* out))
VEXA_DISPATCH_DECLARE(int32_t, DotProductF64Op,
                      (const double* a, const double* b, int32_t n, double* out))

// Cross-correlation: dst[k] = sum over n of src1[n] * src2[n + k + lowLag].
VEXA_DISPATCH_DECLARE(int32_t, CrossCorrelationF32,
                      (const float* src1, int32_t len1, const float* src2, int32_t len2, float* dst,
                       int32_t dstLen, int32_t lowLag))
VEXA_DISPATCH_DECLARE(int32_t, CrossCorrelationF64,
                      (const double* src1, int32_t len1, const double* src2, int32_t len2,
                       double* dst, int32_t dstLen, int32_t lowLag))

// Vector operations used by the FFT computer.
VEXA_DISPATCH_DECLARE(int32_t, DispatchCopyF32, (const float* src, float* dst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, DispatchCopyF64, (const double* src, double* dst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, DispatchMultiplyInPlaceF32,
                      (const float* src, float* srcDst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, DispatchMultiplyInPlaceF64,
                      (const double* src, double* srcDst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, DispatchComplexMagnitudeF32,
                      (const float* src, float* dst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, DispatchComplexMagnitudeF64,
                      (const double* src, double* dst, int32_t n))

// Real-transform records and transforms.
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTCreateF32,
                      (RealFFTSpecF32 * *out, int32_t order, int32_t flag, int32_t hint))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTCreateF64,
                      (RealFFTSpecF64 * *out, int32_t order, int32_t flag, int32_t hint))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTFreeF32, (RealFFTSpecF32 * spec))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTFreeF64, (RealFFTSpecF64 * spec))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTForwardToPackF32,
                      (const float* src, float* dst, const RealFFTSpecF32* spec, uint8_t* work))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTForwardToCCSF32,
                      (const float* src, float* dst, const RealFFTSpecF32* spec, uint8_t* work))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTInverseFromPackF32,
                      (const float* src, float* dst, const RealFFTSpecF32* spec, uint8_t* work))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTInverseFromCCSF32,
                      (const float* src, float* dst, const RealFFTSpecF32* spec, uint8_t* work))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTForwardToPackF64,
                      (const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTForwardToCCSF64,
                      (const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTInverseFromPackF64,
                      (const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work))
VEXA_DISPATCH_DECLARE(int32_t, DispatchRealFFTInverseFromCCSF64,
                      (const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work))

}  // namespace vexaperf
