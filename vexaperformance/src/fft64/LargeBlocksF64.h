// Building blocks of the double large-order complex transforms, levels 1 to 6: tile gather and
// scatter between a long array (rows a stride apart) and a contiguous tile, and the forward and
// inverse radix-8 / radix-4 passes over a tile in the group-split layout (groups of V values: V
// real parts, then V imaginary parts; V = 2 at levels 1-4, 4 at levels 5-6). Counts and distances
// are in complex values. Levels 2-4 run level 1's gather and scatter (level 6 level 5's); the
// passes of levels 2 and 4 are level 1's; level 6 fuses its twiddle products and radix-8 rotations.
//
// Passes: tile (in place), a second tile pointer that is not read, leg distance o, block count m,
// twiddle stream (read in order; a single-block radix-4 pass reads the half-size stream). m < 1 or
// o < 1 does nothing. Levels 1-4 need the tile and the stream 16-byte aligned.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_LARGE_BLOCKS_F64(S)                                                        \
  void GatherTileF64##S(const double* src, double* tile, int32_t stride, int32_t rows,  \
                        int32_t rowLength);                                             \
  void ScatterTileF64##S(double* dst, const double* tile, int32_t stride, int32_t rows, \
                         int32_t rowLength, int32_t mode);
#define VEXA_LARGE_PASSES_F64(S)                                                         \
  void Radix8PassF64##S(double* tile, const double* unread, int32_t o, int32_t m,        \
                        const double* stream);                                           \
  void Radix4PassF64##S(double* tile, const double* unread, int32_t o, int32_t m,        \
                        const double* stream);                                           \
  void Radix8InversePassF64##S(double* tile, const double* unread, int32_t o, int32_t m, \
                               const double* stream);                                    \
  void Radix4InversePassF64##S(double* tile, const double* unread, int32_t o, int32_t m, \
                               const double* stream);
VEXA_LARGE_BLOCKS_F64(_L1)
VEXA_LARGE_BLOCKS_F64(_L2)
VEXA_LARGE_BLOCKS_F64(_L3)
VEXA_LARGE_BLOCKS_F64(_L4)
VEXA_LARGE_BLOCKS_F64(_L5)
VEXA_LARGE_BLOCKS_F64(_L6)
VEXA_LARGE_PASSES_F64(_L1)
VEXA_LARGE_PASSES_F64(_L2)
VEXA_LARGE_PASSES_F64(_L4)
VEXA_LARGE_PASSES_F64(_L5)
VEXA_LARGE_PASSES_F64(_L6)
#undef VEXA_LARGE_BLOCKS_F64
#undef VEXA_LARGE_PASSES_F64

}  // namespace vexaperf
