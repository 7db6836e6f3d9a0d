// Level-3 double large orders: the whole array bit-reversed (by 32 × 32 tiles from complex order
// 14), leaves of at most 4096 points through the level's kernel, scaled right after it, and
// radix-4 joins over column chunks gathered into the work buffer. Order 13 joins two 4096-point
// kernels with one radix-2 pass.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"
#include "fft64/InverseLargeOrdersF64.h"
#include "fft64/LargeBlocksF64.h"
#include "fft64/Level3F64.h"
#include "fftrecord/LevelTablesF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {

constexpr int kTableFirstOrder = 7;  // the split and chunk tables start at complex order 7
constexpr int kLongestLeaf = 12;
constexpr int kTileBits = 5;  // tiles of 32 × 32 points
constexpr int kTilePoints = 1 << (2 * kTileBits);
constexpr int kCopyFirstOrder = 21;
constexpr int64_t kCopyPieceBytes = int64_t(1) << 25;

// t = x·w.
inline void Turn(const double* x, const double* w, double* t) {
  t[0] = x[0] * w[0] - x[1] * w[1];
  t[1] = x[1] * w[0] + x[0] * w[1];
}

void Permute(const RealFFTSpecF64* spec, const double* src, double* dst, int m, double* work) {
  const int32_t* table = spec->bitReversal;
  if (m < 14) {
    if (src == dst)
      BitReverseInPlaceF64_L3(dst, 1 << m, table);
    else
      BitReverseCopyF64_L3(src, dst, 1 << m, table);
    return;
  }
  const int64_t n = int64_t(1) << m, tiles = n / kTilePoints;
  const int32_t rowStep = int32_t(n >> kTileBits), side = 1 << kTileBits;
  const int32_t* inside = table + tiles;
  double* first = work;
  double* second = work + 2 * kTilePoints;
  auto move = [&](const double* from, int64_t fromColumn, double* to, int64_t toColumn,
                  double* tile) {
    GatherTileF64_L3(from + 2 * fromColumn, tile, rowStep, side, side);
    BitReverseTileF64_L3(tile, kTilePoints, inside);
    ScatterTileF64_L3(to + 2 * toColumn, tile, rowStep, side, side, 0);
  };
  if (src != dst && m < kCopyFirstOrder) {
    for (int64_t t = 0; t < tiles; ++t) move(src, table[t], dst, side * t, first);
    return;
  }
  if (src != dst) {
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    auto* d = reinterpret_cast<uint8_t*>(dst);
    for (int64_t at = 0; at < 16 * n; at += kCopyPieceBytes)
      CopyBytes_L3(s + at, d + at, int(kCopyPieceBytes));
  }
  for (int64_t t = 0; t < tiles; ++t) {
    const int64_t here = side * t, there = table[t];
    if (here > there) continue;  // its partner already moved it
    if (here == there) {
      move(dst, here, dst, here, first);
      continue;
    }
    // Both tiles are read before either is written back.
    GatherTileF64_L3(dst + 2 * here, first, rowStep, side, side);
    GatherTileF64_L3(dst + 2 * there, second, rowStep, side, side);
    BitReverseTileF64_L3(first, kTilePoints, inside);
    BitReverseTileF64_L3(second, kTilePoints, inside);
    ScatterTileF64_L3(dst + 2 * there, first, rowStep, side, side, 0);
    ScatterTileF64_L3(dst + 2 * here, second, rowStep, side, side, 0);
  }
}

// The inverse runs the forward steps with every twiddle and rotation conjugated.
template <bool Inv>
void Leaf(const RealFFTSpecF64* spec, double* block, int32_t points) {
  if constexpr (Inv)
    ComplexFFTInvButterfliesF64_L3(block, points, spec->twiddles);
  else
    ComplexFFTFwdKernelF64_L3(block, points, spec->twiddles);
  if (Inv ? spec->scaleInverse : spec->scaleForward)
    MultiplyConstInPlaceF64_L3(spec->scale, block, 2 * points);
}

template <bool Inv>
void Split(const RealFFTSpecF64* spec, double* block, int order, int depth, double* work) {
  const int T = kSplitOrderF64_L3[order - kTableFirstOrder];
  const int C = kColumnBlockOrderF64_L3[order - kTableFirstOrder];
  const int64_t f = int64_t(1) << (order - T), R = int64_t(1) << T, g = int64_t(1) << (C - T);
  for (int64_t s = 0; s < R; ++s) {
    double* sub = block + 2 * s * f;
    if (order - T > kLongestLeaf)
      Split<Inv>(spec, sub, order - T, depth + 1, work);
    else
      Leaf<Inv>(spec, sub, int32_t(f));
  }
  // The records are stored chunk by chunk and pass by pass, in the order of use.
  const double* cursor = spec->stageTwiddles[depth];
  for (int64_t c0 = 0; c0 < f; c0 += g) {
    GatherTileF64_L3(block + 2 * c0, work, int32_t(f), int32_t(R), int32_t(g));
    for (int p = 0; p < T / 2; ++p) {
      const int64_t L = g << (2 * p);
      for (int64_t base = 0; base < R * g; base += 4 * L)
        for (int64_t k = 0; k < L; ++k) {
          const double* r = cursor + 6 * k;
          const double w[6] = {r[0], Inv ? -r[1] : r[1], r[2], Inv ? -r[3] : r[3],
                               r[4], Inv ? -r[5] : r[5]};
          double* x0 = work + 2 * (base + k);
          double b[2], c[2], d[2];
          Turn(x0 + 2 * L, w + 2, b);
          Turn(x0 + 4 * L, w, c);
          Turn(x0 + 6 * L, w + 4, d);
          const double sr = x0[0] + b[0], si = x0[1] + b[1], er = x0[0] - b[0], ei = x0[1] - b[1];
          const double tr = c[0] + d[0], ti = c[1] + d[1], fr = c[0] - d[0], fi = c[1] - d[1];
          x0[0] = sr + tr;
          x0[1] = si + ti;
          x0[4 * L] = sr - tr;
          x0[4 * L + 1] = si - ti;
          // e - i·f forward, e + i·f inverse, and the other sign at the fourth output.
          const double gr = Inv ? -fi : fi, gi = Inv ? fr : -fr;
          x0[2 * L] = er + gr;
          x0[2 * L + 1] = ei + gi;
          x0[6 * L] = er - gr;
          x0[6 * L + 1] = ei - gi;
        }
      cursor += 6 * L;
    }
    ScatterTileF64_L3(block + 2 * c0, work, int32_t(f), int32_t(R), int32_t(g), 0);
  }
}

template <bool Inv>
void Large(const RealFFTSpecF64* spec, const double* src, double* dst, int32_t m, void* work) {
  auto* w = static_cast<double*>(work);
  Permute(spec, src, dst, m, w);
  if (kSplitOrderF64_L3[m - kTableFirstOrder] != 0) {
    Split<Inv>(spec, dst, m, 0, w);
    return;
  }
  const int32_t half = 1 << (m - 1);
  Leaf<Inv>(spec, dst + 2 * half, half);
  Leaf<Inv>(spec, dst, half);
  if constexpr (Inv)
    ComplexFFTInvRadix2CombineF64_L3(dst, 1 << m, half, spec->blockTwiddles);
  else
    ComplexFFTRadix2CombineF64_L3(dst, 1 << m, half, spec->blockTwiddles);
}

template <bool Inv>
void Radix2Combine(double* data, int32_t total, int32_t sub, const double* table) {
  if (sub < 2 || total / sub <= 1) return;
  for (int64_t S = sub; S < total; S *= 2) {
    const int64_t s = total / (2 * S), H = S / 2;
    const int64_t strip = H < 64 ? H : 64;
    for (int64_t k0 = 0; k0 < H; k0 += strip)
      for (int64_t g = 0; g < total; g += 2 * S)
        for (int half = 0; half < 2; ++half)
          for (int64_t k = k0; k < k0 + strip; ++k) {
            const double* q = table + 2 * k * s;
            const double e[2] = {q[0], Inv ? -q[1] : q[1]};
            // The second quarter of the circle is -i times the first (+i in the inverse).
            const double w[2] = {half ? (Inv ? -e[1] : e[1]) : e[0],
                                 half ? (Inv ? e[0] : -e[0]) : e[1]};
            double* top = data + 2 * (g + k + half * H);
            double* bottom = top + 2 * S;
            double t[2];
            Turn(bottom, w, t);
            const double r = top[0], i = top[1];
            top[0] = r + t[0];
            top[1] = i + t[1];
            bottom[0] = r - t[0];
            bottom[1] = i - t[1];
          }
  }
}

}  // namespace

void ComplexFFTFwdLargeF64_L3(const RealFFTSpecF64* spec, const double* src, double* dst, int32_t m,
                              void* work) {
  Large<false>(spec, src, dst, m, work);
}

void ComplexFFTFwdLargeStepF64_L3(const RealFFTSpecF64* spec, double* data, int32_t order,
                                  int32_t depth, void* work) {
  Split<false>(spec, data, order, depth, static_cast<double*>(work));
}

void ComplexFFTRadix2CombineF64_L3(double* data, int32_t total, int32_t sub, const double* table) {
  Radix2Combine<false>(data, total, sub, table);
}

void RealFFTInverseLargeOrderF64_L3(const RealFFTSpecF64* spec, const double* src, double* dst,
                                    int32_t m, void* work) {
  Large<true>(spec, src, dst, m, work);
}

void RealFFTInverseLargeOrderStepF64_L3(const RealFFTSpecF64* spec, double* data, int32_t m,
                                        int32_t depth, void* work) {
  Split<true>(spec, data, m, depth, static_cast<double*>(work));
}

void ComplexFFTInvRadix2CombineF64_L3(double* data, int32_t total, int32_t sub,
                                      const double* table) {
  Radix2Combine<true>(data, total, sub, table);
}

}  // namespace vexaperf
