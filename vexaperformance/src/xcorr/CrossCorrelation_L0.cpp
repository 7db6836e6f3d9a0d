// Level-0 (SSE2) cross-correlation entries: direct runs computed inline, the transform road on
// the level-0 real FFT.
#include "xcorr/CrossCorrelation.h"

#include <emmintrin.h>

#include <cstdint>
#include <limits>

#include "fft32/RealFFTEntriesF32.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/Status.h"
#include "vector/VectorOps.h"
#include "xcorr/CorrelationSupport.h"

namespace vexaperf {
namespace {

// Order matters: each piece uses the ones before it.
// clang-format off
#include "xcorr/DirectCorrelationL0.inc"
#include "xcorr/FFTCorrelation.inc"
#include "xcorr/CrossCorrelationEntry.inc"
// clang-format on

struct RunnerL0 {
  template <typename T>
  static void Run(CorrRole role, const T* a, const T* b, int64_t n, T* out, int64_t count) {
    CorrelationRun(role, a, b, n, out, count);
  }
};

struct RoutinesF32 {
  using Elem = float;
  using Spec = RealFFTSpecF32;
  static int32_t Create(Spec** out, int32_t order) {
    return RealFFTCreateF32(out, order, kScaleInverseByN, 0);
  }
  static int32_t Free(Spec* spec) { return RealFFTFreeF32(spec); }
  static int32_t Forward(const float* s, float* d, const Spec* spec, uint8_t* w) {
    return RealFFTForwardToPackF32(s, d, spec, w);
  }
  static int32_t Inverse(const float* s, float* d, const Spec* spec, uint8_t* w) {
    return RealFFTInverseFromPackF32(s, d, spec, w);
  }
  static int32_t WorkSize(const Spec* spec, int32_t* bytes) {
    return RealFFTWorkSizeF32(spec, bytes);
  }
  static int32_t Copy(const float* s, float* d, int32_t n) { return CopyF32(s, d, n); }
  static int32_t Zero(float* p, int32_t n) { return ZeroF32(p, n); }
  static int32_t ConjMultiply(const float* a, float* b, int32_t n) {
    return ConjMultiplyPackF32(a, b, n);
  }
  static int32_t Reverse(float* p, int32_t n) { return ReverseF32(p, n); }
  static float* Alloc(int32_t n) { return AllocF32(n); }
  static void* AlignedMalloc(int32_t n) { return AlignedMalloc_L0(n); }
  static void AlignedFree(void* p) { AlignedFree_L0(p); }
};

struct RoutinesF64 {
  using Elem = double;
  using Spec = RealFFTSpecF64;
  static int32_t Create(Spec** out, int32_t order) {
    return RealFFTCreateF64(out, order, kScaleInverseByN, 0);
  }
  static int32_t Free(Spec* spec) { return RealFFTFreeF64(spec); }
  static int32_t Forward(const double* s, double* d, const Spec* spec, uint8_t* w) {
    return RealFFTForwardToPackF64(s, d, spec, w);
  }
  static int32_t Inverse(const double* s, double* d, const Spec* spec, uint8_t* w) {
    return RealFFTInverseFromPackF64(s, d, spec, w);
  }
  static int32_t WorkSize(const Spec* spec, int32_t* bytes) {
    return RealFFTWorkSizeF64(spec, bytes);
  }
  static int32_t Copy(const double* s, double* d, int32_t n) { return CopyF64(s, d, n); }
  static int32_t Zero(double* p, int32_t n) { return ZeroF64(p, n); }
  static int32_t ConjMultiply(const double* a, double* b, int32_t n) {
    return ConjMultiplyPackF64(a, b, n);
  }
  static int32_t Reverse(double* p, int32_t n) { return ReverseF64(p, n); }
  static double* Alloc(int32_t n) { return AllocF64(n); }
  // The double-precision road shares the single-precision aligned wrappers of its level.
  static void* AlignedMalloc(int32_t n) { return AlignedMalloc_L0(n); }
  static void AlignedFree(void* p) { AlignedFree_L0(p); }
};

}  // namespace

int32_t CrossCorrelationF32_L0(const float* src1, int32_t len1, const float* src2, int32_t len2,
                               float* dst, int32_t dstLen, int32_t lowLag) {
  return CrossCorrelationEntry<float, RoutinesF32, RunnerL0>(src1, len1, src2, len2, dst, dstLen,
                                                             lowLag);
}

int32_t CrossCorrelationF64_L0(const double* src1, int32_t len1, const double* src2, int32_t len2,
                               double* dst, int32_t dstLen, int32_t lowLag) {
  return CrossCorrelationEntry<double, RoutinesF64, RunnerL0>(src1, len1, src2, len2, dst, dstLen,
                                                              lowLag);
}

}  // namespace vexaperf
