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

struct RealFFTSpec;

// Maxima of an image region: source, row step in bytes, size, result.
VEXA_DISPATCH_DECLARE(int32_t, MaxU8Op, (const uint8_t* src, int32_t step, ImageSize size, uint8_t* out))
VEXA_DISPATCH_DECLARE(int32_t, MaxS16Op, (const int16_t* src, int32_t step, ImageSize size, int16_t* out))
VEXA_DISPATCH_DECLARE(int32_t, MaxU16Op, (const uint16_t* src, int32_t step, ImageSize size, uint16_t* out))
VEXA_DISPATCH_DECLARE(int32_t, MaxF32Op, (const float* src, int32_t step, ImageSize size, float* out))

// Point-wise maxima: dst[i] = max(a[i], b[i]).
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxU8Op, (const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t n))
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxU16Op, (const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t n))
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxF32Op, (const float* a, const float* b, float* dst, uint32_t n))
VEXA_DISPATCH_DECLARE(int32_t, PointwiseMaxF64Op, (const double* a, const double* b, double* dst, uint32_t n))

// Dot products.
VEXA_DISPATCH_DECLARE(int32_t, DotProductF32Op, (const float* a, const float* b, int32_t n, float* out))
VEXA_DISPATCH_DECLARE(int32_t, DotProductF64Op, (const double* a, const double* b, int32_t n, double* out))

// Cross-correlation: dst[k] = sum over n of src1[n] * src2[n + k + lowLag].
VEXA_DISPATCH_DECLARE(int32_t, CrossCorrelationF32,
                      (const float* src1, int32_t len1, const float* src2, int32_t len2, float* dst,
                       int32_t dstLen, int32_t lowLag))
VEXA_DISPATCH_DECLARE(int32_t, CrossCorrelationF64,
                      (const double* src1, int32_t len1, const double* src2, int32_t len2, double* dst,
                       int32_t dstLen, int32_t lowLag))

// Vector operations used by the FFT computer.
VEXA_DISPATCH_DECLARE(int32_t, CopyF32, (const float* src, float* dst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, CopyF64, (const double* src, double* dst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, MultiplyInPlaceF32, (const float* src, float* srcDst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, MultiplyInPlaceF64, (const double* src, double* srcDst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, MagnitudeF32, (const float* src, float* dst, int32_t n))
VEXA_DISPATCH_DECLARE(int32_t, MagnitudeF64, (const double* src, double* dst, int32_t n))

// Real-transform specifications and transforms.
VEXA_DISPATCH_DECLARE(int32_t, RealFFTCreateF32, (RealFFTSpec** out, int32_t order, int32_t flag, int32_t hint))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTCreateF64, (RealFFTSpec** out, int32_t order, int32_t flag, int32_t hint))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTFreeF32, (RealFFTSpec* spec))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTFreeF64, (RealFFTSpec* spec))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTForwardToPackF32, (const float* src, float* dst, const RealFFTSpec* spec, void* work))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTForwardToComplexF32, (const float* src, float* dst, const RealFFTSpec* spec, void* work))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTInverseFromPackF32, (const float* src, float* dst, const RealFFTSpec* spec, void* work))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTInverseFromComplexF32, (const float* src, float* dst, const RealFFTSpec* spec, void* work))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTForwardToPackF64, (const double* src, double* dst, const RealFFTSpec* spec, void* work))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTForwardToComplexF64, (const double* src, double* dst, const RealFFTSpec* spec, void* work))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTInverseFromPackF64, (const double* src, double* dst, const RealFFTSpec* spec, void* work))
VEXA_DISPATCH_DECLARE(int32_t, RealFFTInverseFromComplexF64, (const double* src, double* dst, const RealFFTSpec* spec, void* work))

}  // namespace vexaperf
