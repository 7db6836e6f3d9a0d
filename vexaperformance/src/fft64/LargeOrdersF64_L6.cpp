// Level-6 double large orders: complex orders 18 to 27 as n = 2^A blocks of d points (the record
// builder's split per order), 32 × 32 tiles for the bit reversal (tile to tile from a distinct
// source below order 23, else the source copied first in 128 MiB pieces), leaves of 2^14 to 2^17
// points through the block kernel and scaled right after, one nesting for rows of 2^18 and 2^19,
// and the column passes on 32-point-wide groups in the work buffer.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/LargeBlocksF64.h"
#include "fft64/Level6F64.h"
#include "fftrecord/LevelTablesF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/LargeOrdersLevelsF64.inc"

// The block kernel leaves its block in the split-by-4 layout whatever the caller's mode.
void Leaf(double* block, uint64_t d, const double* twiddles, void* work, int32_t) {
  ComplexFFTFwdBlockButterfliesF64_L6(block, int64_t(d), twiddles, work);
}

constexpr LargeLevel kLevel = {kSplitOrderF64_L6,
                               kColumnBlockOrderF64_L6,
                               17,
                               5,
                               18,
                               23,
                               18,
                               int64_t(1) << 27,
                               BitReverseInPlaceF64_L6,
                               BitReverseCopyF64_L6,
                               BitReverseTileF64_L6,
                               CopyBytes_L6,
                               GatherTileF64_L6,
                               ScatterTileF64_L6,
                               Radix8PassF64_L6,
                               Radix4PassF64_L6,
                               Leaf,
                               MultiplyConstInPlaceF64_L6};

void InverseLeaf(double* block, uint64_t d, const double* twiddles, void* work, int32_t) {
  ComplexFFTInvBlockButterfliesF64_L6(block, int64_t(d), twiddles, work);
}

// The inverse: the same tiles, leaves and strips with the inverse block kernel and passes; the
// leaves are scaled when the record scales the inverse.
constexpr LargeDirection kInverse = {InverseLeaf, Radix8InversePassF64_L6, Radix4InversePassF64_L6,
                                     true};

}  // namespace

void ComplexFFTInvLargeF64_L6(const RealFFTSpecF64* spec, double* data, int32_t K, void* work) {
  LargeTransform(kLevel, kInverse, spec, data, data, K, work);
}

void ComplexFFTInvLargeDepthF64_L6(const RealFFTSpecF64* spec, double* data, int32_t K,
                                   int32_t depth, void* work) {
  Decompose(kLevel, kInverse, spec, data, K, depth, work);
}

void RealFFTForwardLargeOrderF64_L6(const RealFFTSpecF64* spec, const double* src, double* dst,
                                    int32_t L, void* work) {
  LargeForward(kLevel, spec, src, dst, L, work);
}

void RealFFTForwardLargeOrderBlockF64_L6(const RealFFTSpecF64* spec, double* data, int32_t L,
                                         int32_t depth, void* work) {
  Decompose(kLevel, spec, data, L, depth, work);
}

}  // namespace vexaperf
