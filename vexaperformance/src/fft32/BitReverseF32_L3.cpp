// Level-3 bit reversals of complex floats (the routine every level from 1 to 3 builds alike).
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/BitReverseF32.h"

namespace vexaperf {
namespace {
#include "fft32/BitReverseVecF32.inc"
}  // namespace

void BitReverseInPlaceF32_L3(float* data, int64_t n, const int32_t* table) {
  BitReverseInPlaceQuarter(data, n, table);
}
void BitReverseCopyF32_L3(const float* src, float* dst, int64_t n, const int32_t* table) {
  BitReverseCopyQuarter(src, dst, n, table);
}
void BitReverseTileF32_L3(float* data, int64_t n, const int32_t* list) {
  BitReverseTileList(data, n, list);
}

}  // namespace vexaperf
