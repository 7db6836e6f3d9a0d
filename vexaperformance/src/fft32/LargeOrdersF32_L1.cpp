// Level-1 complex transforms of the large orders: rows of up to 2^16 points, 64 x 64 permutation
// tiles from 2^20 points.
#include <algorithm>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "fft32/BitReverseF32.h"
#include "fft32/FusedRadixF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fft32/LargePassesF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr int kRowLimit = 16;
constexpr int kTiledFrom = 20;
constexpr int kTileBits = 6;
constexpr int kCopyBelow = 18;
constexpr int kOutOfPlaceBelow = 0;
constexpr int kChunkBits = 20;
constexpr const int32_t* kSplit = kSplitOrderF32_L1;
constexpr const int32_t* kBlock = kColumnBlockOrderF32_L1;
#define VEXA_SUFFIX _L1
#include "fft32/LargeOrdersLevelsF32.inc"
}  // namespace

#define VEXA_LARGE_INVERSE
#include "fft32/LargeOrdersMembersF32.inc"

}  // namespace vexaperf
