// Level-3 complex transforms of the large orders, forward and inverse: rows of up to 2^15 points,
// 32 x 32 permutation tiles from 2^17 points.
#include <algorithm>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "fft32/BitReverseF32.h"
#include "fft32/FusedRadixF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fft32/LargeOrdersUpperF32.h"
#include "fft32/LargePassesF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr int kRowLimit = 15;
constexpr int kTiledFrom = 17;
constexpr int kTileBits = 5;
constexpr int kCopyBelow = 16;
constexpr int kOutOfPlaceBelow = 19;
constexpr int kChunkBits = 19;
constexpr const int32_t* kSplit = kSplitOrderF32_L3;
constexpr const int32_t* kBlock = kColumnBlockOrderF32_L3;
#define VEXA_SUFFIX _L3
#include "fft32/LargeOrdersLevelsF32.inc"
}  // namespace

#include "fft32/LargeOrdersMembersF32.inc"
#include "fft32/LargeOrdersUpperMembersF32.inc"

}  // namespace vexaperf
