// Level-5 complex transforms of the large orders: rows of up to 2^18 points, 64 x 64 permutation
// tiles from 2^19 points, distinct arrays of 2^23 points and more copied in 64 MB pieces first.
#include <algorithm>
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "fft32/BitReverseF32.h"
#include "fft32/LargeOrdersUpperF32.h"
#include "fft32/LargePassesF32.h"
#include "fft32/UpperKernelsF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr int kRowLimit = 18;
constexpr int kTiledFrom = 19;
constexpr int kTileBits = 6;
constexpr int kCopyBelow = 19;
constexpr int kOutOfPlaceBelow = 23;
constexpr int kChunkBits = 23;
constexpr const int32_t* kSplit = kSplitOrderF32_L5;
constexpr const int32_t* kBlock = kColumnBlockOrderF32_L5;
#define VEXA_SUFFIX _L5
#define VEXA_FORWARD_BUTTERFLIES ComplexFFTFwdButterfliesF32
#include "fft32/LargeOrdersLevelsF32.inc"
}  // namespace

#define VEXA_LARGE_FORWARD
#include "fft32/LargeOrdersUpperMembersF32.inc"
#undef VEXA_LARGE_FORWARD

}  // namespace vexaperf
