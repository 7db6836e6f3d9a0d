// Dispatch tables of the four point-wise maximum operations. Slots 0 and 1 hold the level-0
// bodies (built for level 1 in slot 1); slots 2 to 6 hold entries that check the arguments and
// call the level's kernel.
#include "dispatch/Operations.h"
#include "kernels/pointwise/PointwiseMaxKernels.h"

namespace vexaperf {
namespace {

template <typename T, void (*Kernel)(const T*, const T*, T*, uint32_t)>
int32_t PointwiseEntry(const T* a, const T* b, T* dst, uint32_t n) {
  if (!a || !b || !dst) return kStatusNullPointer;
  if (n == 0) return kStatusBadSize;
  Kernel(a, b, dst, n);
  return kStatusOk;
}

}  // namespace

#define VEXA_POINTWISE_TABLE(Suffix, T)                                              \
  VEXA_DISPATCH_DEFINE(int32_t, PointwiseMax##Suffix##Op,                            \
                       (const T* a, const T* b, T* dst, uint32_t n), (a, b, dst, n), \
                       PointwiseMax##Suffix##Op_L0, PointwiseMax##Suffix##Op_L1,     \
                       (PointwiseEntry<T, PointwiseMax##Suffix##_L2>),               \
                       (PointwiseEntry<T, PointwiseMax##Suffix##_L2>),               \
                       (PointwiseEntry<T, PointwiseMax##Suffix##_L4>),               \
                       (PointwiseEntry<T, PointwiseMax##Suffix##_L5>),               \
                       (PointwiseEntry<T, PointwiseMax##Suffix##_L6>))

VEXA_POINTWISE_TABLE(U8, uint8_t)
VEXA_POINTWISE_TABLE(U16, uint16_t)
VEXA_POINTWISE_TABLE(F32, float)
VEXA_POINTWISE_TABLE(F64, double)

}  // namespace vexaperf
