// Level-0 large orders: the complex transform of 2^11 to 2^27 points, forward and inverse, by
// 1024-point blocks joined with radix-2 passes or by a row/column split with its column pass
// four columns at a time in the work buffer. Scaling is applied once, to each leaf row or block.
#include <cstring>

#include "fft32/ComplexMathF32.h"
#include "fft32/ComplexSseF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"

namespace vexaperf {
namespace {

using fft32::C2;
using fft32::Gather2;
using fft32::Ld2;
using fft32::Load;
using fft32::Mul;
using fft32::Mul2;
using fft32::MulConj;
using fft32::MulConj2;
using fft32::P2;
using fft32::St2;
using fft32::Store;

// The twiddle of point K and of point K + 1, `step` complex values apart in the table.
inline P2 TwoTwiddles(const float* table, int K, int step) {
  const float* w = table + 2 * (K * step);
  return step == 1 ? Ld2(w) : Gather2(w, w + 2 * step);
}
// Points k and k + 1 of row l in the column buffer, rows `rows` points long.
inline void StoreColumns(float* work, int rows, int j, P2 v0, P2 v1) {
  float* at = work + 2 * j;
  _mm_storel_pi(reinterpret_cast<__m64*>(at), v0);
  _mm_storeh_pi(reinterpret_cast<__m64*>(at + 2 * rows), v0);
  _mm_storel_pi(reinterpret_cast<__m64*>(at + 4 * rows), v1);
  _mm_storeh_pi(reinterpret_cast<__m64*>(at + 6 * rows), v1);
}
// Point k of the four rows back into one register pair.
inline void LoadColumns(const float* work, int rows, int k, P2* v0, P2* v1) {
  const float* at = work + 2 * k;
  *v0 = Gather2(at, at + 2 * rows);
  *v1 = Gather2(at + 4 * rows, at + 6 * rows);
}

void ScaleIf(bool flag, float scale, float* data, int floats) {
  if (flag) MultiplyConstInPlaceF32(scale, data, floats);
}

// 128 points of a radix-2 join from `from` on: P[K] +- t, t the point Q[K] times the entry of
// K - quarter (conjugated inverse); in the second half (quarter > 0) t turns a further quarter,
// (t.im, -t.re) forward, (-t.im, t.re) inverse.
template <bool Inverse>
void JoinRun(float* P, float* Q, int from, int quarter, const float* table, int step) {
  for (int K = from; K < from + 128; K += 2) {
    const P2 z = Ld2(Q + 2 * K), w = TwoTwiddles(table, K - quarter, step);
    P2 t = Inverse ? MulConj2(z, w) : Mul2(z, w);
    if (quarter > 0) t = _mm_xor_ps(fft32::SwapParts(t), Inverse ? fft32::NegRe() : fft32::NegIm());
    const P2 p = Ld2(P + 2 * K);
    St2(P + 2 * K, _mm_add_ps(p, t));
    St2(Q + 2 * K, _mm_sub_ps(p, t));
  }
}

// Block route: 1024-point pieces, last to first, then the radix-2 joins.
void ForwardBlocks(const RealFFTSpecF32* spec, float* data, int n) {
  for (int piece = n - 1024; piece >= 0; piece -= 1024) {
    ComplexFFTButterfliesF32(data + 2 * piece, 1024, spec->twiddles);
    ScaleIf(spec->scaleForward != 0, spec->scale, data + 2 * piece, 2048);
  }
  ComplexFFTCombineF32(data, n, 1024, spec->blockTwiddles);
}

void InverseBlocks(const RealFFTSpecF32* spec, float* data, int n) {
  for (int piece = n - 1024; piece >= 0; piece -= 1024) {
    ComplexFFTInverseF32(data + 2 * piece, 1024, spec->twiddles);
    ScaleIf(spec->scaleInverse != 0, spec->scale, data + 2 * piece, 2048);
  }
  ComplexFFTInvRadix2PassesF32(data, n, 1024, spec->blockTwiddles);
}

}  // namespace

void ComplexFFTCombineF32(float* data, int a, int b, const float* table) {
  const int nb = a / b;
  if (nb <= 1) return;
  for (int B = b, c = nb; B < a; B *= 2, c /= 2) {
    for (int i = 0; i < B / 256; ++i) {
      for (int base = 0; base < a; base += 2 * B) {
        float* P = data + 2 * base;
        float* Q = P + 2 * B;
        JoinRun<false>(P, Q, 128 * i, 0, table, c / 2);
        JoinRun<false>(P, Q, B / 2 + 128 * i, B / 2, table, c / 2);
      }
    }
  }
}

void ComplexFFTInvRadix2PassesF32(float* data, int total, int block, const float* table) {
  for (int a = total / block, B = block; a >= 2; a /= 2, B *= 2) {
    for (int chunk = 0; chunk < B / 256; ++chunk) {
      for (int p = 0; p < a / 2; ++p) {
        float* E = data + 2 * (2 * p) * B;
        float* O = E + 2 * B;
        JoinRun<true>(E, O, 128 * chunk, 0, table, a / 2);
        JoinRun<true>(E, O, B / 2 + 128 * chunk, B / 2, table, a / 2);
      }
    }
  }
}

void ComplexFFTLargeF32(const RealFFTSpecF32* spec, const float* src, float* dst, int index,
                        float* work) {
  const int n = 1 << index;
  if (src != dst)
    BitReverseCopyF32(src, dst, n, spec->bitReversal);
  else
    BitReverseInPlaceF32(dst, n, spec->bitReversal);
  if (SplitOrderF32(index) != 0)
    ComplexFFTSplitF32(spec, dst, index, 0, work);
  else
    ForwardBlocks(spec, dst, n);
}

void ComplexFFTSplitF32(const RealFFTSpecF32* spec, float* data, int index, int depth,
                        float* work) {
  const int s = SplitOrderF32(index);
  const int N1 = 1 << s, sub = index - s, N2 = 1 << sub;
  for (int r = 0; r < N1; ++r) {
    float* row = data + 2 * int64_t(r) * N2;
    if (sub <= 10) {
      ComplexFFTButterfliesF32(row, N2, spec->twiddles);
      ScaleIf(spec->scaleForward != 0, spec->scale, row, 2 * N2);
    } else if (SplitOrderF32(sub) != 0) {
      ComplexFFTSplitF32(spec, row, sub, depth + 1, work);
    } else {
      ForwardBlocks(spec, row, N2);
    }
  }
  const float* M = spec->stageTwiddles[depth];
  const float* K = spec->columnTwiddles[depth];
  for (int g = 0; g < N2 / 4; ++g) {
    for (int j = 0; j < N1; ++j, M += 8) {
      const float* in = data + 2 * (int64_t(j) * N2 + 4 * g);
      StoreColumns(work, N1, j, Mul2(Ld2(in), Ld2(M)), Mul2(Ld2(in + 4), Ld2(M + 4)));
    }
    for (int l = 0; l < 4; ++l) ComplexFFTButterfliesF32(work + 2 * l * N1, N1, K);
    for (int k = 0; k < N1; ++k) {
      float* out = data + 2 * (int64_t(k) * N2 + 4 * g);
      P2 v0, v1;
      LoadColumns(work, N1, k, &v0, &v1);
      St2(out, v0);
      St2(out + 4, v1);
    }
  }
}

void ComplexFFTLargeInverseF32(const RealFFTSpecF32* spec, const float* src, float* dst, int index,
                               float* work) {
  const int n = 1 << index;
  if (src != dst) std::memcpy(dst, src, size_t(n) * 8);
  BitReverseInPlaceF32(dst, n, spec->bitReversal);
  if (SplitOrderF32(index) != 0)
    ComplexFFTLargeInverseStepF32(spec, dst, index, 0, work);
  else
    InverseBlocks(spec, dst, n);
}

void ComplexFFTLargeInverseStepF32(const RealFFTSpecF32* spec, float* data, int index, int depth,
                                   float* work) {
  const int c = SplitOrderF32(index);
  const int m = index - c, L = 1 << m, P = 1 << c;
  for (int j = 0; j < P; ++j) {
    float* column = data + 2 * int64_t(j) * L;
    if (m <= 10) {
      ComplexFFTInverseF32(column, L, spec->twiddles);
      ScaleIf(spec->scaleInverse != 0, spec->scale, column, 2 * L);
    } else if (SplitOrderF32(m) == 0) {
      InverseBlocks(spec, column, L);
    } else {
      ComplexFFTLargeInverseStepF32(spec, column, m, depth + 1, work);
    }
  }
  const float* T = spec->stageTwiddles[depth];
  const float* rows = spec->columnTwiddles[depth];
  for (int g = 0; g < L / 4; ++g) {
    for (int j = 0; j < P; ++j, T += 8) {
      const float* in = data + 2 * (int64_t(j) * L + 4 * g);
      StoreColumns(work, P, j, MulConj2(Ld2(in), Ld2(T)), MulConj2(Ld2(in + 4), Ld2(T + 4)));
    }
    for (int l = 0; l < 4; ++l) ComplexFFTInverseF32(work + 2 * l * P, P, rows);
    for (int j = 0; j < P; ++j) {
      float* out = data + 2 * (int64_t(j) * L + 4 * g);
      P2 v0, v1;
      LoadColumns(work, P, j, &v0, &v1);
      St2(out, v0);
      St2(out + 4, v1);
    }
  }
}

}  // namespace vexaperf
