#include "fft64/LargeOrdersF64.h"

#include "fft64/ComplexMathF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/PointSseF64.h"

namespace vexaperf {
namespace {

using fft64::V;

constexpr int kLeafPoints = 1024;  // rows above this are split further or joined from blocks
constexpr int kChunk = 64;         // twiddles fetched once per chunk of a combining pass

template <bool Inverse>
struct Direction {
  static bool scaled(const RealFFTSpecF64* spec) {
    return Inverse ? spec->scaleInverse != 0 : spec->scaleForward != 0;
  }
  static void butterflies(double* x, int n, const double* twiddles) {
    if constexpr (Inverse)
      ComplexFFTInvButterfliesF64(x, n, twiddles);
    else
      ComplexFFTButterfliesF64(x, n, twiddles);
  }
  // w·z forward, conj(w)·z inverse: one table of forward-signed values serves both. w comes
  // as its parts broadcast.
  static V twiddle(V wr, V wi, V z) {
    if constexpr (Inverse)
      return fft64::MulConjV(wr, wi, z);
    else
      return fft64::MulV(wr, wi, z);
  }
};

template <bool Inverse>
void ScaleLeaf(const RealFFTSpecF64* spec, double* x, int points) {
  if (Direction<Inverse>::scaled(spec)) MultiplyConstInPlaceF64(spec->scale, x, 2 * points);
}

// Radix-2 passes joining transforms of L points into one of n points. For t < S/2 the twiddle
// is table[t·n/(2S)], for t >= S/2 it is -i times the entry of t - S/2 (conjugated inverse).
template <bool Inverse>
void CombinePasses(double* x, int n, int L, const double* table) {
  for (int S = L; S < n; S *= 2) {
    const int stride = n / (2 * S);
    for (int t0 = 0; t0 < S / 2; t0 += kChunk) {
      V wr[kChunk], wi[kChunk];
      for (int c = 0; c < kChunk; ++c) {
        const double* e = table + 2 * ((t0 + c) * stride);
        wr[c] = _mm_set1_pd(e[0]);
        wi[c] = _mm_set1_pd(e[1]);
      }
      for (int base = 0; base < n; base += 2 * S) {
        double* a = x + 2 * base;
        double* b = a + 2 * S;
        for (int half = 0; half < 2; ++half) {
          for (int c = 0; c < kChunk; ++c) {
            const int t = t0 + c + half * (S / 2);
            V v = Direction<Inverse>::twiddle(wr[c], wi[c], fft64::Ld(b, t));
            // The second half turns by a further quarter: -i forward (v.im, -v.re), +i inverse
            // (-v.im, v.re).
            if (half == 1)
              v = _mm_xor_pd(fft64::Swap(v), Inverse ? fft64::NegLo() : fft64::NegHi());
            const V u = fft64::Ld(a, t);
            fft64::St(a, t, _mm_add_pd(u, v));
            fft64::St(b, t, _mm_sub_pd(u, v));
          }
        }
      }
    }
  }
}

// Two 1024-point blocks (the last first), each scaled after its transform, joined by one pass.
template <bool Inverse>
void BlockedRoad(const RealFFTSpecF64* spec, double* x, int points) {
  for (int b = points / kLeafPoints - 1; b >= 0; --b) {
    double* block = x + 2 * b * kLeafPoints;
    Direction<Inverse>::butterflies(block, kLeafPoints, spec->twiddles);
    ScaleLeaf<Inverse>(spec, block, kLeafPoints);
  }
  CombinePasses<Inverse>(x, points, kLeafPoints, spec->blockTwiddles);
}

// The record holds tables for depths 0 to 2; the depth is a template argument so that no
// recursion can index past them.
constexpr int kDepths = 3;

template <bool Inverse, int Depth>
void LargeStep(const RealFFTSpecF64* spec, double* x, int m, uint8_t* work) {
  const int r = SplitOrderF64(m);
  const int rowOrder = m - r;
  const int R = 1 << r;
  const int M = 1 << rowOrder;

  // Row i holds, bit-reversed, the inputs congruent to rev(i) modulo R.
  for (int i = 0; i < R; ++i) {
    double* row = x + 2 * static_cast<int64_t>(i) * M;
    if (M <= kLeafPoints) {
      Direction<Inverse>::butterflies(row, M, spec->twiddles);
      ScaleLeaf<Inverse>(spec, row, M);
    } else if (SplitOrderF64(rowOrder) != 0) {
      if constexpr (Depth + 1 < kDepths) LargeStep<Inverse, Depth + 1>(spec, row, rowOrder, work);
    } else {
      BlockedRoad<Inverse>(spec, row, M);
    }
  }

  // Columns, four at a time: twiddle into the scratch, transform, write back in natural order.
  double* scratch = reinterpret_cast<double*>(work);
  const double* columnFFT = spec->columnTwiddles[Depth];
  const double* tw = spec->stageTwiddles[Depth];
  for (int g = 0; g < M / 4; ++g) {
    for (int i = 0; i < R; ++i) {
      const double* src = x + 2 * (static_cast<int64_t>(i) * M + 4 * g);
      for (int k = 0; k < 4; ++k, tw += 2) {
        const V w = _mm_loadu_pd(tw);
        fft64::St(scratch, k * R + i,
                  Direction<Inverse>::twiddle(_mm_unpacklo_pd(w, w), _mm_unpackhi_pd(w, w),
                                              fft64::Ld(src, k)));
      }
    }
    for (int k = 0; k < 4; ++k) Direction<Inverse>::butterflies(scratch + 2 * k * R, R, columnFFT);
    for (int q = 0; q < R; ++q) {
      double* dst = x + 2 * (static_cast<int64_t>(q) * M + 4 * g);
      for (int k = 0; k < 4; ++k) fft64::St(dst, k, fft64::Ld(scratch, k * R + q));
    }
  }
}

template <bool Inverse>
void LargeTransform(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                    uint8_t* work) {
  const int n = 1 << m;
  if (src == dst)
    BitReverseInPlaceF64(dst, n, spec->bitReversal);
  else
    BitReverseCopyF64(src, dst, n, spec->bitReversal);
  if (SplitOrderF64(m) != 0)
    LargeStep<Inverse, 0>(spec, dst, m, work);
  else
    BlockedRoad<Inverse>(spec, dst, n);
}

template <bool Inverse>
void LargeStepAt(const RealFFTSpecF64* spec, double* x, int m, int depth, uint8_t* work) {
  switch (depth) {
    case 0: LargeStep<Inverse, 0>(spec, x, m, work); break;
    case 1: LargeStep<Inverse, 1>(spec, x, m, work); break;
    case 2: LargeStep<Inverse, 2>(spec, x, m, work); break;
    default: break;  // the record has no tables for deeper steps
  }
}

}  // namespace

void ComplexFFTLargeForwardF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                               uint8_t* work) {
  LargeTransform<false>(spec, src, dst, m, work);
}

void ComplexFFTLargeStepF64(const RealFFTSpecF64* spec, double* x, int m, int depth,
                            uint8_t* work) {
  LargeStepAt<false>(spec, x, m, depth, work);
}

void ComplexFFTCombinePassesF64(double* x, int n, int L, const double* quarterTable) {
  CombinePasses<false>(x, n, L, quarterTable);
}

void RealFFTInverseLargeOrderF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                                 uint8_t* work) {
  LargeTransform<true>(spec, src, dst, m, work);
}

void RealFFTInverseLargeOrderStepF64(const RealFFTSpecF64* spec, double* data, int m, int depth,
                                     uint8_t* work) {
  LargeStepAt<true>(spec, data, m, depth, work);
}

void ComplexFFTRadix2CombineF64(double* data, int total, int blockLength, const double* table) {
  CombinePasses<true>(data, total, blockLength, table);
}

}  // namespace vexaperf
