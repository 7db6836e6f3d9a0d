// The aligned allocation wrappers of each processor level: null for a count of 0 or less, else
// the library's 64-byte-aligned allocation.
#include "fftrecord/RealFFTRecord.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {

#define VEXA_ALIGNED_WRAPPERS(L)                                                  \
  void* AlignedMalloc_L##L(int n) { return n <= 0 ? nullptr : AlignedMalloc(n); } \
  void AlignedFree_L##L(void* p) { AlignedFree(p); }
VEXA_ALIGNED_WRAPPERS(0)
VEXA_ALIGNED_WRAPPERS(1)
VEXA_ALIGNED_WRAPPERS(2)
VEXA_ALIGNED_WRAPPERS(3)
VEXA_ALIGNED_WRAPPERS(4)
VEXA_ALIGNED_WRAPPERS(5)
VEXA_ALIGNED_WRAPPERS(6)
#undef VEXA_ALIGNED_WRAPPERS

}  // namespace vexaperf
