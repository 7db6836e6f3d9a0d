// Level-6 bit reversals of complex doubles (the level-1 routines built again for level 6).
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"

namespace vexaperf {
namespace {
#include "fft64/BitReverseVecF64.inc"
}  // namespace

void BitReverseInPlaceF64_L6(double* data, int64_t n, const int32_t* table) {
  InPlace(data, n, table);
}
void BitReverseCopyF64_L6(const double* src, double* dst, int64_t n, const int32_t* table) {
  Copy(src, dst, n, table);
}
void BitReverseTileF64_L6(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }

}  // namespace vexaperf
