// Level-5 direct correlation kernels.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "xcorr/CorrKernels.h"

namespace vexaperf {
namespace {
#include "xcorr/CorrKernels.inc"
}  // namespace

void CorrRampDownF32_L5(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  RampAvx<false>(CorrKind::RampDown, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrRampUpF32_L5(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  RampAvx<false>(CorrKind::RampUp, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrFullShortFirstF32_L5(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  FullAvx<false>(CorrKind::FullFirst, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrFullShortSecondF32_L5(const float* a, const float* b, int32_t n, float* out, int32_t count) {
  FullAvx<false>(CorrKind::FullSecond, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}

void CorrRampDownF64_L5(const double* a, const double* b, int32_t n, double* out, int32_t count) {
  CorrF64(CorrKind::RampDown, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrRampUpF64_L5(const double* a, const double* b, int32_t n, double* out, int32_t count) {
  CorrF64(CorrKind::RampUp, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrFullShortFirstF64_L5(const double* a, const double* b, int32_t n, double* out,
                               int32_t count) {
  CorrF64(CorrKind::FullFirst, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}
void CorrFullShortSecondF64_L5(const double* a, const double* b, int32_t n, double* out,
                                int32_t count) {
  CorrF64(CorrKind::FullSecond, a, b, n, out, count);
  VEXA_LEAVE_AVX();
}

}  // namespace vexaperf
