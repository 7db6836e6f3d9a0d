// Dispatch tables of the four maximum operations. Slot 0 holds the level-0 body; slots 1 to 6
// hold entries that check the arguments and call the level's image kernel with the size split
// into width and height.
#include "dispatch/Operations.h"
#include "kernels/extremum/ExtremumKernels.h"
#include "kernels/extremum/MaxOpsL0.h"

namespace vexaperf {
namespace {

template <typename T, typename Dim, void (*Kernel)(const T*, int32_t, Dim, Dim, T*)>
int32_t MaxEntry(const T* src, int32_t step, ImageSize size, T* out) {
  if (!src || !out) return kStatusNullPointer;
  if (size.width < 1 || size.height < 1) return kStatusBadSize;
  Kernel(src, step, Dim(size.width), Dim(size.height), out);
  return kStatusOk;
}

}  // namespace

#define VEXA_MAX_TABLE(S, T, Dim, Dim6, K6)                                                       \
  VEXA_DISPATCH_DEFINE(int32_t, Max##S##Op, (const T* src, int32_t step, ImageSize size, T* out), \
                       (src, step, size, out), Max##S##Op_L0, (MaxEntry<T, Dim, Max##S##_L1>),    \
                       (MaxEntry<T, Dim, Max##S##_L2>), (MaxEntry<T, Dim, Max##S##_L2>),          \
                       (MaxEntry<T, Dim, Max##S##_L4>), (MaxEntry<T, Dim, Max##S##_L5>),          \
                       (MaxEntry<T, Dim6, K6>))

VEXA_MAX_TABLE(U8, uint8_t, uint32_t, int32_t, MaxU8_L6)
VEXA_MAX_TABLE(S16, int16_t, uint32_t, uint32_t, MaxS16_L6)
VEXA_MAX_TABLE(U16, uint16_t, int32_t, int32_t, MaxU16_L6)
VEXA_MAX_TABLE(F32, float, uint32_t, uint32_t, MaxF32_L6)

}  // namespace vexaperf
