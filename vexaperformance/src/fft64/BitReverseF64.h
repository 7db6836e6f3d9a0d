// Bit reversal of n complex doubles (16-byte elements) at levels 1 to 6: the same permutations and
// table formats as the float routines of fft32/BitReverseF32.h. The in-place and copy routines read
// the index table of order log2 n (not read at n = 8); the tile routine reads an exchange-pair list
// of order log2 n (nothing below n = 4). Level 2 runs level 1's routines, level 3 its tile routine;
// levels 4 to 6 build them again. A copy's arrays must not overlap.
#pragma once

#include <cstdint>

namespace vexaperf {

void BitReverseInPlaceF64_L1(double* data, int64_t n, const int32_t* table);
void BitReverseInPlaceF64_L2(double* data, int64_t n, const int32_t* table);
void BitReverseCopyF64_L1(const double* src, double* dst, int64_t n, const int32_t* table);
void BitReverseCopyF64_L2(const double* src, double* dst, int64_t n, const int32_t* table);
void BitReverseTileF64_L1(double* data, int64_t n, const int32_t* list);
void BitReverseTileF64_L2(double* data, int64_t n, const int32_t* list);
void BitReverseTileF64_L3(double* data, int64_t n, const int32_t* list);
#define VEXA_BIT_REVERSE_F64(S)                                                               \
  void BitReverseInPlaceF64##S(double* data, int64_t n, const int32_t* table);                \
  void BitReverseCopyF64##S(const double* src, double* dst, int64_t n, const int32_t* table); \
  void BitReverseTileF64##S(double* data, int64_t n, const int32_t* list);
VEXA_BIT_REVERSE_F64(_L4)
VEXA_BIT_REVERSE_F64(_L5)
VEXA_BIT_REVERSE_F64(_L6)
#undef VEXA_BIT_REVERSE_F64

}  // namespace vexaperf
