// Level-1 building blocks of the double large-order transforms: 128-bit groups of two values. The
// gather and scatter serve levels 1 to 4, the passes levels 1, 2 and 4.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fft64/LargeBlocksF64.h"

namespace vexaperf {
namespace {
#include "fft64/LargeBlocksF64.inc"
}  // namespace

#define VEXA_TILES_F64(S)                                                               \
  void GatherTileF64##S(const double* src, double* tile, int32_t stride, int32_t rows,  \
                        int32_t rowLength) {                                            \
    GatherRows(src, tile, stride, rows, rowLength);                                     \
  }                                                                                     \
  void ScatterTileF64##S(double* dst, const double* tile, int32_t stride, int32_t rows, \
                         int32_t rowLength, int32_t mode) {                             \
    ScatterRows<2>(dst, tile, stride, rows, rowLength, mode == 1);                      \
  }
VEXA_TILES_F64(_L1)
VEXA_TILES_F64(_L2)
VEXA_TILES_F64(_L3)
VEXA_TILES_F64(_L4)
#undef VEXA_TILES_F64

#include "fft64/LargePassesMembersF64.inc"
VEXA_PASSES_F64(_L1, 2, false)
VEXA_PASSES_F64(_L2, 2, false)
VEXA_PASSES_F64(_L4, 2, false)

}  // namespace vexaperf
