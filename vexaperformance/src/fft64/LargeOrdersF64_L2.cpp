// Level-2 double large orders: complex orders 17 to 27, leaves of 2^11 to 2^16 points, 32 × 32
// tiles from order 18 (tile to tile between distinct arrays below 22, else the source copied
// first in 64 MiB pieces), one nesting from order 25.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"
#include "fft64/LargeBlocksF64.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/MiddleOrdersF64.h"
#include "fftrecord/LevelTablesF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/LargeOrdersLevelsF64.inc"

constexpr LargeLevel kLevel = {kSplitOrderF64_L2,
                               kColumnBlockOrderF64_L2,
                               16,
                               5,
                               18,
                               22,
                               18,
                               int64_t(1) << 26,
                               BitReverseInPlaceF64_L2,
                               BitReverseCopyF64_L2,
                               BitReverseTileF64_L2,
                               CopyBytes_L2,
                               GatherTileF64_L2,
                               ScatterTileF64_L2,
                               Radix8PassF64_L2,
                               Radix4PassF64_L2,
                               ComplexFFTFwdButterfliesF64_L2,
                               MultiplyConstInPlaceF64_L2};

}  // namespace

void ComplexFFTFwdLargeF64_L2(const RealFFTSpecF64* spec, const double* src, double* dst,
                              int32_t order, void* work) {
  LargeForward(kLevel, spec, src, dst, order, work);
}

void ComplexFFTFwdLargeStepF64_L2(const RealFFTSpecF64* spec, double* data, int32_t order,
                                  int32_t depth, void* work) {
  Decompose(kLevel, spec, data, order, depth, work);
}

void ComplexFFTRadix2CombineF64_L2(double* data, int32_t total, int32_t span,
                                   const double* twiddles, int32_t, int32_t chunk) {
  if (span < 1 || chunk < 2 || total / span <= 1) return;
  for (int64_t S = span; S < total; S *= 2) {
    const int64_t step = total / (2 * S);
    for (int64_t strip = 0; strip < S / chunk; ++strip)
      for (int64_t x0 = 0; x0 < total; x0 += 2 * S) {
        double* x = data + 2 * x0;
        double* y = x + 2 * S;
        for (int64_t j = strip * chunk / 2; j < (strip + 1) * chunk / 2; ++j) {
          const double* w = twiddles + 2 * j * step;
          // Column j takes W, column j + S/2 takes -i·W.
          const double W[2][2] = {{w[0], w[1]}, {w[1], -w[0]}};
          for (int h = 0; h < 2; ++h) {
            const int64_t t = j + h * (S / 2);
            const double wr = W[h][0], wi = W[h][1];
            const double yr = y[2 * t], yi = y[2 * t + 1];
            const double pr = yr * wr - yi * wi, pi = yr * wi + yi * wr;
            const double xr = x[2 * t], xi = x[2 * t + 1];
            x[2 * t] = xr + pr;
            x[2 * t + 1] = xi + pi;
            y[2 * t] = xr - pr;
            y[2 * t + 1] = xi - pi;
          }
        }
      }
  }
}

}  // namespace vexaperf
