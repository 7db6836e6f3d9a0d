// The building blocks of the large-order complex transforms of levels 1 to 6: row movers between
// strided rows and a contiguous work block, and the radix-8 and radix-4 decimation-in-time passes
// that finish a column block in the lane-split layout (groups of W complex values as W real parts
// then W imaginary parts; W = 4 at levels 1 to 4, 8 at levels 5 and 6).
//
// Row movers: stride, rows and row length count complex values; row r of the strided array
// starts r x stride values after its first value. The block is 16-byte aligned at levels 1 to 4;
// the row length is a multiple of 8 (16 for the gathers of levels 5 and 6). Mode 1 of a scatter
// reads the block in the lane-split layout and writes interleaved values; mode 0 copies.
//
// Passes (data, data again, columns, groups, twiddles): in place through the first pointer on
// `groups` groups of r rows of `columns` values (r = 8 or 4), rows holding the sub-transforms in
// bit-reversed order, outputs in natural order. The twiddles are, per W columns, the factors of
// positions 1 .. r - 1 as W cosines then W negated sines; a radix-4 pass with one group reads
// only the factors of positions 1 and 2 of the first half of its columns and derives the rest.
// The inverse passes read the same tables and multiply by the conjugates.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_LARGE_PASSES_F32(S)                                                              \
  void GatherRowsF32##S(const float* src, float* block, int stride, int rows, int rowLength); \
  void ScatterRowsF32##S(float* dst, const float* block, int stride, int rows, int rowLength, \
                         int mode);                                                           \
  void ComplexFFTRadix8PassF32##S(float* data, float* dst, int columns, int groups,           \
                                  const float* twiddles);                                     \
  void ComplexFFTRadix4PassF32##S(float* data, float* dst, int columns, int groups,           \
                                  const float* twiddles);                                     \
  void ComplexFFTInvRadix8PassF32##S(float* data, float* dst, int columns, int groups,        \
                                     const float* twiddles);                                  \
  void ComplexFFTInvRadix4PassF32##S(float* data, float* dst, int columns, int groups,        \
                                     const float* twiddles);
VEXA_LARGE_PASSES_F32(_L1)
VEXA_LARGE_PASSES_F32(_L2)
VEXA_LARGE_PASSES_F32(_L3)
VEXA_LARGE_PASSES_F32(_L4)
VEXA_LARGE_PASSES_F32(_L5)
VEXA_LARGE_PASSES_F32(_L6)
#undef VEXA_LARGE_PASSES_F32

}  // namespace vexaperf
