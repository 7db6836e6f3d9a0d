// Level-2 complex transforms of the large orders: rows of up to 2^17 points, 64 x 64 permutation
// tiles from 2^19 points.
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
constexpr int kRowLimit = 17;
constexpr int kTiledFrom = 19;
constexpr int kTileBits = 6;
constexpr int kCopyBelow = 19;
constexpr int kOutOfPlaceBelow = 22;
constexpr int kChunkBits = 22;
constexpr const int32_t* kSplit = kSplitOrderF32_L2;
constexpr const int32_t* kBlock = kColumnBlockOrderF32_L2;
#define VEXA_SUFFIX _L2
#include "fft32/LargeOrdersLevelsF32.inc"
}  // namespace

#define VEXA_LARGE_INVERSE
#include "fft32/LargeOrdersMembersF32.inc"

}  // namespace vexaperf
