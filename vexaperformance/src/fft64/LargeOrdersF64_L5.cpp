// Level-5 double large orders: complex orders 18 to 27 on the drivers of levels 1 and 2 with the
// level-5 members: 32 × 32 tiles (tile to tile between distinct arrays below 23, else the source
// copied first in 128 MiB pieces), leaves of 2^14 to 2^17 points through the butterfly routine,
// one nesting from order 26, combining passes on panels of 32 columns.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/LargeBlocksF64.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/Level5F64.h"
#include "fftrecord/LevelTablesF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/LargeOrdersLevelsF64.inc"

void Leaf(double* block, uint64_t n, const double* twiddles, void* work, int32_t mode) {
  ComplexFFTFwdButterfliesF64_L5(block, int64_t(n), twiddles, work, mode);
}

// Every order from 18 is tiled, so the whole-array permutations are never reached.
constexpr LargeLevel kLevel = {kSplitOrderF64_L5,
                               kColumnBlockOrderF64_L5,
                               17,
                               5,
                               18,
                               23,
                               18,
                               int64_t(1) << 27,
                               BitReverseInPlaceF64_L5,
                               BitReverseCopyF64_L5,
                               BitReverseTileF64_L5,
                               CopyBytes_L5,
                               GatherTileF64_L5,
                               ScatterTileF64_L5,
                               Radix8PassF64_L5,
                               Radix4PassF64_L5,
                               Leaf,
                               MultiplyConstInPlaceF64_L5};

void InverseLeaf(double* block, uint64_t n, const double* twiddles, void* work, int32_t) {
  ComplexFFTInvButterfliesF64_L5(block, int64_t(n), twiddles, work, 0);
}

// The inverse: the same tiles, leaves and strips with the inverse butterflies and passes; the
// leaves are scaled when the record scales the inverse.
constexpr LargeDirection kInverse = {InverseLeaf, Radix8InversePassF64_L5, Radix4InversePassF64_L5,
                                     true};

}  // namespace

void ComplexFFTInvLargeF64_L5(const RealFFTSpecF64* spec, double* data, int32_t K, void* work) {
  LargeTransform(kLevel, kInverse, spec, data, data, K, work);
}

void ComplexFFTInvLargeDepthF64_L5(const RealFFTSpecF64* spec, double* data, int32_t K,
                                   int32_t depth, void* work) {
  Decompose(kLevel, kInverse, spec, data, K, depth, work);
}

void ComplexFFTFwdLargeF64_L5(const RealFFTSpecF64* spec, const double* src, double* dst, int32_t m,
                              void* work) {
  LargeForward(kLevel, spec, src, dst, m, work);
}

void ComplexFFTFwdLargeStepF64_L5(const RealFFTSpecF64* spec, double* data, int32_t m,
                                  int32_t depth, void* work) {
  Decompose(kLevel, spec, data, m, depth, work);
}

// The same passes, strips and operation order as level 2's join, which runs here unchanged.
void ComplexFFTRadix2CombineF64_L5(double* data, int32_t total, int32_t span,
                                   const double* twiddles, int32_t mode, int32_t chunk) {
  ComplexFFTRadix2CombineF64_L2(data, total, span, twiddles, mode, chunk);
}

}  // namespace vexaperf
