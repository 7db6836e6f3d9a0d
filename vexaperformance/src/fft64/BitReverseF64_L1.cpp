// Level-1 bit reversals of complex doubles (levels 2 and 3 run them too).
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"

namespace vexaperf {
namespace {
#include "fft64/BitReverseVecF64.inc"
}  // namespace

void BitReverseInPlaceF64_L1(double* data, int64_t n, const int32_t* table) {
  InPlace(data, n, table);
}
void BitReverseInPlaceF64_L2(double* data, int64_t n, const int32_t* table) {
  InPlace(data, n, table);
}
void BitReverseCopyF64_L1(const double* src, double* dst, int64_t n, const int32_t* table) {
  Copy(src, dst, n, table);
}
void BitReverseCopyF64_L2(const double* src, double* dst, int64_t n, const int32_t* table) {
  Copy(src, dst, n, table);
}
void BitReverseTileF64_L1(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }
void BitReverseTileF64_L2(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }
void BitReverseTileF64_L3(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }

}  // namespace vexaperf
