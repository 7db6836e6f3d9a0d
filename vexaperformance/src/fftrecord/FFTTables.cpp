// Level-0 FFT tables: sine source, bit-reversal pairs, radix-4 and quarter-wave twiddles,
// recombination tables and the tables of the large-order row/column decomposition.
#include "fft32/KernelsF32.h"
#include "fft64/KernelsF64.h"
#include "fftrecord/RealFFTRecord.h"
#include "fftrecord/TableValues.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace vexaperf {

const int kSplitOrderF32[17] = {0, 0, 5, 6, 7, 8, 8, 8, 10, 10, 10, 10, 8, 8, 10, 10, 10};
const int kSplitOrderF64[16] = {0, 4, 5, 6, 7, 7, 8, 9, 9, 9, 8, 8, 9, 9, 9, 9};

int SplitOrderF32(int m) { return (m >= 11 && m <= 27) ? kSplitOrderF32[m - 11] : 0; }
int SplitOrderF64(int m) { return (m >= 11 && m <= 26) ? kSplitOrderF64[m - 11] : 0; }

namespace {

template <typename Real>
struct Traits;
template <>
struct Traits<float> {
  static int split(int m) { return SplitOrderF32(m); }
  static void bitReverse(float* x, int n, const int32_t* t) { BitReverseInPlaceF32(x, n, t); }
  static constexpr int kFine = 1024;
  static constexpr int kTwoLevelOrder = 19;
};
template <>
struct Traits<double> {
  static int split(int m) { return SplitOrderF64(m); }
  static void bitReverse(double* x, int n, const int32_t* t) { BitReverseInPlaceF64(x, n, t); }
  static constexpr int kFine = 512;
  static constexpr int kTwoLevelOrder = 18;
};

template <typename Real>
uint8_t* BuildSineTable(int order, uint8_t* buffer) {
  Real* T = reinterpret_cast<Real*>(buffer);
  const int64_t N = int64_t(1) << order;
  const double x = 6.283185307179586 / double(N);
  const int64_t eighth = N / 8, quarter = N / 4;
  for (int64_t k = 0; k <= eighth; ++k) T[k] = Real(std::sin(double(k) * x));
  for (int64_t k = eighth + 1; k <= quarter; ++k) T[k] = Real(std::cos(double(quarter - k) * x));
  return Ceil64(reinterpret_cast<uint8_t*>(T + quarter + 1));
}

template <typename Real>
uint8_t* BuildRadix4Twiddles(int a, const Real* T, int s, uint8_t* out) {
  Real* w = reinterpret_cast<Real*>(out);
  const int64_t A = int64_t(1) << a;
  for (int64_t j = 0; j <= A / 4; ++j) {
    TwiddleFromSine(T, s, a, j, w);
    TwiddleFromSine(T, s, a, 2 * j, w + 2);
    TwiddleFromSine(T, s, a, 3 * j, w + 4);
    w += 6;
  }
  return Ceil64(reinterpret_cast<uint8_t*>(w));
}

template <typename Real>
uint8_t* BuildQuarterWave(int a, const Real* T, int s, uint8_t* out) {
  Real* w = reinterpret_cast<Real*>(out);
  const int64_t A = int64_t(1) << a;
  for (int64_t k = 0; k < A / 4; ++k, w += 2) TwiddleFromSine(T, s, a, k, w);
  return Ceil64(reinterpret_cast<uint8_t*>(w));
}

template <typename Real>
uint8_t* BuildTwoLevel(int order, const Real* T, int s, Real* w) {
  const int64_t N = int64_t(1) << order;
  const int F = Traits<Real>::kFine;
  for (int64_t k = 0; k < F; ++k, w += 2) TwiddleFromSine(T, s, order, k, w);
  for (int64_t t = 0; t < N / (4 * F); ++t, w += 2) TwiddleFromSine(T, s, order, F * t, w);
  return Ceil64(reinterpret_cast<uint8_t*>(w));
}

template <typename Real>
uint8_t* BuildForwardRecombine(int order, const Real* T, int s, uint8_t* out) {
  Real* w = reinterpret_cast<Real*>(out);
  if (order >= Traits<Real>::kTwoLevelOrder) return BuildTwoLevel(order, T, s, w);
  const int64_t N = int64_t(1) << order;
  const Real half = Real(0.5);
  for (int64_t k = 0; k < N / 4; ++k, w += 2) {
    Real cs[2];
    TwiddleFromSine(T, s, order, k, cs);
    const Real sine = T[k << (s - order)];
    w[0] = half * cs[0];
    w[1] = half - half * sine;
  }
  return Ceil64(reinterpret_cast<uint8_t*>(w));
}

template <typename Real>
uint8_t* BuildInverseRecombine(int order, const Real* T, int s, uint8_t* out) {
  Real* w = reinterpret_cast<Real*>(out);
  if (order >= Traits<Real>::kTwoLevelOrder) return BuildTwoLevel(order, T, s, w);
  const int64_t N = int64_t(1) << order;
  for (int64_t k = 0; k < N / 4; ++k, w += 2) TwiddleFromSine(T, s, order, k, w);
  return Ceil64(reinterpret_cast<uint8_t*>(w));
}

template <typename Real>
uint8_t* BuildLargeOrderLevel(RealFFTSpec<Real>* spec, int m, const Real* T, int s, int depth,
                              uint8_t* out, uint8_t* scratch) {
  const int b = Traits<Real>::split(m);
  const int r = m - b;
  // Rows.
  if (r <= 10) {
    spec->twiddles = reinterpret_cast<Real*>(out);
    out = BuildRadix4Twiddles(r, T, s, out);
  } else if (Traits<Real>::split(r) != 0) {
    out = BuildLargeOrderLevel(spec, r, T, s, depth + 1, out, scratch);
  } else {
    spec->twiddles = reinterpret_cast<Real*>(out);
    out = BuildRadix4Twiddles(10, T, s, out);
    spec->blockTwiddles = reinterpret_cast<Real*>(out);
    out = BuildQuarterWave(r, T, s, out);
  }
  // Columns.
  spec->columnTwiddles[depth] = reinterpret_cast<Real*>(out);
  out = BuildRadix4Twiddles(b, T, s, out);
  // Inter-stage table, built four rows at a time in the scratch and interleaved by lane.
  Real* stage = reinterpret_cast<Real*>(out);
  spec->stageTwiddles[depth] = stage;
  const int64_t B = int64_t(1) << b;
  const int64_t groups = (int64_t(1) << r) / 4;
  Real* rows = reinterpret_cast<Real*>(scratch);
  int32_t* table = reinterpret_cast<int32_t*>(rows + 2 * 4 * B);
  BuildBitReversalTable(b, reinterpret_cast<uint8_t*>(table));
  for (int64_t g = 0; g < groups; ++g) {
    for (int l = 0; l < 4; ++l) {
      Real* row = rows + 2 * B * l;
      for (int64_t k = 0; k < B; ++k) TwiddleFromSine(T, s, m, k * (4 * g + l), row + 2 * k);
      Traits<Real>::bitReverse(row, int(B), table);
    }
    for (int64_t p = 0; p < B; ++p) {
      for (int l = 0; l < 4; ++l) {
        Real* dst = stage + 2 * ((g * B + p) * 4 + l);
        const Real* src = rows + 2 * B * l + 2 * p;
        dst[0] = src[0];
        dst[1] = src[1];
      }
    }
  }
  const int64_t need = 4 * int64_t(2 * sizeof(Real)) * B;  // four columns of 2^b complex values
  spec->workBytes = std::max<int32_t>(spec->workBytes, int32_t(need));
  return reinterpret_cast<uint8_t*>(stage + 2 * (int64_t(1) << m));
}

template <typename Real>
uint8_t* BuildLargeOrderTables(RealFFTSpec<Real>* spec, int m, const Real* T, int s, uint8_t* out,
                               uint8_t* scratch) {
  spec->bitReversal = reinterpret_cast<int32_t*>(out);
  out = BuildBitReversalTable(m, out);
  if (Traits<Real>::split(m) == 0) {
    spec->twiddles = reinterpret_cast<Real*>(out);
    out = BuildRadix4Twiddles(10, T, s, out);
    spec->blockTwiddles = reinterpret_cast<Real*>(out);
    out = BuildQuarterWave(m, T, s, out);
    spec->workBytes = 0;
    return out;
  }
  return BuildLargeOrderLevel(spec, m, T, s, 0, out, scratch);
}

// Reservations. E = bytes of one complex entry.
template <typename Real>
void LargeOrderSizeStep(int m, int* rowBytes, int* initBytes, int* workBytes) {
  const int64_t E = 2 * sizeof(Real);
  const int b = Traits<Real>::split(m);
  auto unsplitRows = [&](int r) {
    return Ceil64(E * (int64_t(1) << r) / 4) + (E == 8 ? 8256 : 16448);
  };
  if (b == 0) {
    *rowBytes = int(unsplitRows(m));
    return;
  }
  const int r = m - b;
  int64_t base;
  if (r >= 11 && Traits<Real>::split(r) != 0) {
    int inner = 0;
    LargeOrderSizeStep<Real>(r, &inner, initBytes, workBytes);
    base = inner;
  } else if (r >= 11) {
    base = unsplitRows(r);
  } else {
    base = Ceil64(E * (int64_t(1) << r) + E);
  }
  const int64_t B = int64_t(1) << b;
  *rowBytes = int(base + Ceil64(E * B + E) + E * (int64_t(1) << m));
  *initBytes += int(Ceil64(B + 4) + 4 * E * B);
  *workBytes = std::max(*workBytes, int(4 * E * B));
}

template <typename Real>
void LargeOrderSize(int m, int* specBytes, int* initBytes, int* workBytes) {
  int rows = 0, init = 0, work = 0;
  LargeOrderSizeStep<Real>(m, &rows, &init, &work);
  *specBytes = rows + int(Ceil64((int64_t(1) << m) + 4));
  *initBytes = init;
  *workBytes = work;
}

template <typename Real>
void BitReverseInPlace(Real* x, int n, const int32_t* t) {
  if (n < 4) return;
  const int h = n / 2;
  auto swap = [x](int i, int j) {
    if constexpr (sizeof(Real) == 8) {  // a point is one 16-byte unit
      const __m128d a = _mm_loadu_pd(x + 2 * i), b = _mm_loadu_pd(x + 2 * j);
      _mm_storeu_pd(x + 2 * i, b);
      _mm_storeu_pd(x + 2 * j, a);
    } else {
      std::swap(x[2 * i], x[2 * j]);
      std::swap(x[2 * i + 1], x[2 * j + 1]);
    }
  };
  int i = 0;
  for (;;) {
    const int c = t[i];
    if (c == 0) break;
    const int a = t[i + 1];
    i += 2;
    const int C = c / 2, A = a / 2;
    swap(C, A);
    swap(C + 1, h + A);
    swap(A + 1, h + C);
    swap(h + C + 1, h + A + 1);
  }
  int C = 0;
  for (;;) {
    swap(C + 1, h + C);
    const int v = t[++i];
    if (v == 0) break;
    C = v / 2;
  }
}

}  // namespace

uint8_t* BuildSineTableF32(int order, uint8_t* buffer) {
  return BuildSineTable<float>(order, buffer);
}
uint8_t* BuildSineTableF64(int order, uint8_t* buffer) {
  return BuildSineTable<double>(order, buffer);
}

uint8_t* BuildBitReversalTable(int a, uint8_t* out) {
  if (a < 2) return out;
  int32_t* t = reinterpret_cast<int32_t*>(out);
  const int q = (1 << a) / 4;
  int front = 0, back = q - 1;
  int c = 0;
  for (int k = 1; k < q; ++k) {
    c = int(NextReversed(c, q));
    if (k < c) {
      t[front++] = 4 * k;
      t[front++] = 4 * c;
    } else if (k == c) {
      t[back--] = 4 * k;
    }
  }
  t[front] = 0;
  t[q] = 0;
  return Ceil64(reinterpret_cast<uint8_t*>(t + q + 1));
}

uint8_t* BuildRadix4TwiddlesF32(int a, const float* T, int s, uint8_t* out) {
  return BuildRadix4Twiddles(a, T, s, out);
}
uint8_t* BuildRadix4TwiddlesF64(int a, const double* T, int s, uint8_t* out) {
  return BuildRadix4Twiddles(a, T, s, out);
}
uint8_t* BuildQuarterWaveTwiddlesF32(int a, const float* T, int s, uint8_t* out) {
  return BuildQuarterWave(a, T, s, out);
}
uint8_t* BuildQuarterWaveTwiddlesF64(int a, const double* T, int s, uint8_t* out) {
  return BuildQuarterWave(a, T, s, out);
}
uint8_t* BuildForwardRecombineF32(int order, const float* T, int s, uint8_t* out) {
  return BuildForwardRecombine(order, T, s, out);
}
uint8_t* BuildForwardRecombineF64(int order, const double* T, int s, uint8_t* out) {
  return BuildForwardRecombine(order, T, s, out);
}
uint8_t* BuildInverseRecombineF32(int order, const float* T, int s, uint8_t* out) {
  return BuildInverseRecombine(order, T, s, out);
}
uint8_t* BuildInverseRecombineF64(int order, const double* T, int s, uint8_t* out) {
  return BuildInverseRecombine(order, T, s, out);
}
uint8_t* BuildLargeOrderTablesF32(RealFFTSpecF32* spec, int m, const float* T, int s, uint8_t* out,
                                  uint8_t* scratch) {
  return BuildLargeOrderTables(spec, m, T, s, out, scratch);
}
uint8_t* BuildLargeOrderTablesF64(RealFFTSpecF64* spec, int m, const double* T, int s, uint8_t* out,
                                  uint8_t* scratch) {
  return BuildLargeOrderTables(spec, m, T, s, out, scratch);
}
uint8_t* BuildLargeOrderLevelF32(RealFFTSpecF32* spec, int m, const float* T, int s, int depth,
                                 uint8_t* out, uint8_t* scratch) {
  return BuildLargeOrderLevel(spec, m, T, s, depth, out, scratch);
}
uint8_t* BuildLargeOrderLevelF64(RealFFTSpecF64* spec, int m, const double* T, int s, int depth,
                                 uint8_t* out, uint8_t* scratch) {
  return BuildLargeOrderLevel(spec, m, T, s, depth, out, scratch);
}
void LargeOrderSizeF32(int m, int* a, int* b, int* c) { LargeOrderSize<float>(m, a, b, c); }
void LargeOrderSizeF64(int m, int* a, int* b, int* c) { LargeOrderSize<double>(m, a, b, c); }
void LargeOrderSizeStepF32(int m, int* a, int* b, int* c) { LargeOrderSizeStep<float>(m, a, b, c); }
void LargeOrderSizeStepF64(int m, int* a, int* b, int* c) {
  LargeOrderSizeStep<double>(m, a, b, c);
}
// From 8 points on the copy routine reads all four units of a pair before it writes any, so it
// serves in place as well.
void BitReverseInPlaceF32(float* x, int n, const int32_t* t) {
  if (n < 8)
    BitReverseInPlace(x, n, t);
  else
    BitReverseCopyF32(x, x, n, t);
}
void BitReverseInPlaceF64(double* x, int n, const int32_t* t) {
  if (n < 4096)  // beyond the first-level cache the tiles' order is faster
    BitReverseInPlace(x, n, t);
  else
    BitReverseTilesF64(x, x, n);
}

}  // namespace vexaperf
