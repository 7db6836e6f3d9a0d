// Level-5 bit reversals of complex doubles (the level-1 routines built again for level 5).
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"

namespace vexaperf {
namespace {
#include "fft64/BitReverseVecF64.inc"
}  // namespace

void BitReverseInPlaceF64_L5(double* data, int64_t n, const int32_t* table) {
  InPlace(data, n, table);
}
void BitReverseCopyF64_L5(const double* src, double* dst, int64_t n, const int32_t* table) {
  Copy(src, dst, n, table);
}
void BitReverseTileF64_L5(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }

}  // namespace vexaperf
