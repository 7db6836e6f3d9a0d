// Direct correlation kernels of levels 1 to 6, one per lag-region role (the level entries cut the
// lag window into runs and call one kernel a run). For k = 0 .. count - 1:
//   CorrRampDown         out[k]  = sum_{j < n - k} a[k + j] * b[j]
//   CorrRampUp           out[-k] = sum_{j < n - k} a[k + j] * b[j]   (out is the run's last output)
//   CorrFullShortFirst   out[k]  = sum_{j < n}     a[k + j] * b[j]
//   CorrFullShortSecond  out[k]  = sum_{j < n}     a[j - k] * b[j]   (reads a down to a[1 - count])
// They check nothing: n >= 1, count >= 1, count <= n for the ramps. Each reads only the elements
// of its role and writes only its count outputs. The output run must overlap neither input: the
// members of levels 1 to 4 (and every double member) accumulate in the destination.
// The grouping of the additions is part of each member's result (see the .inc files).
#pragma once

#include <cstdint>

namespace vexaperf {

// The four lag-region roles, in the order above; the entries cut a window into runs of them.
enum class CorrRole { RampDown, RampUp, FullShortFirst, FullShortSecond };

#define VEXA_CORR_KERNELS(T, P, L)                                                            \
  void CorrRampDown##P##_##L(const T* a, const T* b, int32_t n, T* out, int32_t count);       \
  void CorrRampUp##P##_##L(const T* a, const T* b, int32_t n, T* out, int32_t count);         \
  void CorrFullShortFirst##P##_##L(const T* a, const T* b, int32_t n, T* out, int32_t count); \
  void CorrFullShortSecond##P##_##L(const T* a, const T* b, int32_t n, T* out, int32_t count);

VEXA_CORR_KERNELS(float, F32, L1)
VEXA_CORR_KERNELS(float, F32, L3)
VEXA_CORR_KERNELS(float, F32, L4)
VEXA_CORR_KERNELS(float, F32, L5)
VEXA_CORR_KERNELS(float, F32, L6)
VEXA_CORR_KERNELS(double, F64, L1)
VEXA_CORR_KERNELS(double, F64, L3)
VEXA_CORR_KERNELS(double, F64, L4)
VEXA_CORR_KERNELS(double, F64, L5)
VEXA_CORR_KERNELS(double, F64, L6)
#undef VEXA_CORR_KERNELS

}  // namespace vexaperf
