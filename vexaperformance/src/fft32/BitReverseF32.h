// Bit reversal of n complex floats (interleaved pairs) at levels 1 to 6. The in-place and copy
// routines read the index table of order log2 n (n >= 8); the tile routine reads an exchange-pair
// list of order log2 n (nothing below n = 4). A copy's arrays must not overlap.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_BIT_REVERSE_F32(S)                                                             \
  void BitReverseInPlaceF32##S(float* data, int64_t n, const int32_t* table);               \
  void BitReverseCopyF32##S(const float* src, float* dst, int64_t n, const int32_t* table); \
  void BitReverseTileF32##S(float* data, int64_t n, const int32_t* list);
VEXA_BIT_REVERSE_F32(_L1)
VEXA_BIT_REVERSE_F32(_L2)
VEXA_BIT_REVERSE_F32(_L3)
VEXA_BIT_REVERSE_F32(_L4)
VEXA_BIT_REVERSE_F32(_L5)
VEXA_BIT_REVERSE_F32(_L6)
#undef VEXA_BIT_REVERSE_F32

}  // namespace vexaperf
