// Level-5 building blocks of the double large-order transforms: 256-bit groups of four values.
// The gather and scatter serve levels 5 and 6; any non-zero scatter mode converts.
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
    ScatterRows<4>(dst, tile, stride, rows, rowLength, mode != 0);                      \
    VEXA_LEAVE_AVX();                                                                   \
  }
VEXA_TILES_F64(_L5)
VEXA_TILES_F64(_L6)
#undef VEXA_TILES_F64

#include "fft64/LargePassesMembersF64.inc"
VEXA_PASSES_F64(_L5, 4, false)

}  // namespace vexaperf
