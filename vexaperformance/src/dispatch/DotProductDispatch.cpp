// Dispatch tables of DotProductF32Op and DotProductF64Op and their level entries.
#include "dispatch/Operations.h"
#include "kernels/dot/DotProductKernels.h"

namespace vexaperf {
namespace {

// Checks the pointers, then the count, then runs the level's kernel.
template <typename T, void (*Kernel)(const T*, const T*, int32_t, T*)>
int32_t DotEntry(const T* a, const T* b, int32_t n, T* out) {
  if (!a || !b || !out) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  Kernel(a, b, n, out);
  return kStatusOk;
}

}  // namespace

VEXA_DISPATCH_DEFINE(int32_t, DotProductF32Op,
                     (const float* a, const float* b, int32_t n, float* out), (a, b, n, out),
                     (DotEntry<float, DotProductF32_L0>), (DotEntry<float, DotProductF32_L1>),
                     (DotEntry<float, DotProductF32_L2>), (DotEntry<float, DotProductF32_L2>),
                     (DotEntry<float, DotProductF32_L4>), (DotEntry<float, DotProductF32_L5>),
                     (DotEntry<float, DotProductF32_L6>))

VEXA_DISPATCH_DEFINE(int32_t, DotProductF64Op,
                     (const double* a, const double* b, int32_t n, double* out), (a, b, n, out),
                     (DotEntry<double, DotProductF64_L0>), (DotEntry<double, DotProductF64_L1>),
                     (DotEntry<double, DotProductF64_L2>), (DotEntry<double, DotProductF64_L3>),
                     (DotEntry<double, DotProductF64_L4>), (DotEntry<double, DotProductF64_L5>),
                     (DotEntry<double, DotProductF64_L6>))

}  // namespace vexaperf
