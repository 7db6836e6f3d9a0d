// Level-3 direct correlation kernels.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "xcorr/CorrKernels.h"

namespace vexaperf {
namespace {
#include "xcorr/CorrKernels.inc"
}  // namespace

void CorrRampDownF32_L3(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  CorrF32Sse(CorrKind::RampDown, a, b, n, out, count);
}
void CorrRampUpF32_L3(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  CorrF32Sse(CorrKind::RampUp, a, b, n, out, count);
}
void CorrFullShortFirstF32_L3(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  CorrF32Sse(CorrKind::FullFirst, a, b, n, out, count);
}
void CorrFullShortSecondF32_L3(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  CorrF32Sse(CorrKind::FullSecond, a, b, n, out, count);
}

void CorrRampDownF64_L3(const double* a, const double* b, int32_t n, double* out, int32_t count) {
  CorrF64(CorrKind::RampDown, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrRampUpF64_L3(const double* a, const double* b, int32_t n, double* out, int32_t count) {
  CorrF64(CorrKind::RampUp, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrFullShortFirstF64_L3(const double* a, const double* b, int32_t n, double* out,
                               int32_t count) {
  CorrF64(CorrKind::FullFirst, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrFullShortSecondF64_L3(const double* a, const double* b, int32_t n, double* out,
                                int32_t count) {
  CorrF64(CorrKind::FullSecond, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}

}  // namespace vexaperf
