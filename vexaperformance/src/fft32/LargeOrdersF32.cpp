// Level-0 large orders: the complex transform of 2^11 to 2^27 points, forward and inverse, by
// 1024-point blocks joined with radix-2 passes or by a row/column split with its column pass
// four columns at a time in the work buffer. Scaling is applied once, to each leaf row or block.
#include <cstring>
#include <type_traits>

#include "fft32/ComplexMathF32.h"
#include "fft32/ComplexSseF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fft32/SplitLanesF32.h"

namespace vexaperf {
namespace {

using fft32::AddL;
using fft32::C2;
using fft32::Deinterleave;
using fft32::Gather2;
using fft32::Lanes;
using fft32::Ld2;
using fft32::LdQuad;
using fft32::Load;
using fft32::Mul;
using fft32::Mul2;
using fft32::MulConj;
using fft32::MulConj2;
using fft32::MulL;
using fft32::P2;
using fft32::Radix4Out;
using fft32::SplitRadix4;
using fft32::St2;
using fft32::StInterleaved;
using fft32::Store;
using fft32::StQuad;
using fft32::SubL;

// The twiddle of point K and of point K + 1, `step` complex values apart in the table.
inline P2 TwoTwiddles(const float* table, int K, int step) {
  const float* w = table + 2 * (K * step);
  return step == 1 ? Ld2(w) : Gather2(w, w + 2 * step);
}
// The column transforms of a column group four at a time: lane l of element j holds column
// 4g + l at row j, the real parts in one register and the imaginary parts in the next (32 bytes an
// element). Each lane computes exactly what ComplexFFTButterfliesF32 (forward) or
// ComplexFFTInverseF32 (inverse) computes for its column, pass by pass; the twiddles are the same
// in all four lanes.
inline Lanes LdL(const float* w, int j) { return LdQuad(w + 8 * j); }
inline void StL(float* w, int j, const Lanes& v) { StQuad(w + 8 * j, v); }
inline Lanes Splat(float re, float im) { return {_mm_set1_ps(re), _mm_set1_ps(im)}; }
// (c (re + im), c (im - re)) and (s (re - im), s (re + im)).
inline Lanes TurnC(const Lanes& q, P2 c) {
  return {_mm_mul_ps(c, _mm_add_ps(q.re, q.im)), _mm_mul_ps(c, _mm_sub_ps(q.im, q.re))};
}
inline Lanes TurnS(const Lanes& q, P2 s) {
  return {_mm_mul_ps(s, _mm_sub_ps(q.re, q.im)), _mm_mul_ps(s, _mm_add_ps(q.re, q.im))};
}
inline Lanes MinusI(const Lanes& q) { return {q.im, _mm_xor_ps(q.re, _mm_set1_ps(-0.0f))}; }
inline Lanes PlusI(const Lanes& q) { return {_mm_xor_ps(q.im, _mm_set1_ps(-0.0f)), q.re}; }
template <bool Inverse>
__attribute__((always_inline)) inline void Radix4L(float* w, int j0, int j1, int j2, int j3,
                                                   const Lanes& q0, const Lanes& A1,
                                                   const Lanes& A2, const Lanes& A3) {
  const int j[4] = {j0, j1, j2, j3};
  Radix4Out<Inverse>(q0, A1, A2, A3, [&](int slot, const Lanes& v) { StL(w, j[slot], v); });
}

// The 4-point pass: the radix-4 outputs of four consecutive elements without products.
template <bool Inverse>
void LanePoints4(float* w, int n) {
  for (int g = 0; g < n; g += 4)
    Radix4L<Inverse>(w, g, g + 1, g + 2, g + 3, LdL(w, g), LdL(w, g + 1), LdL(w, g + 2),
                     LdL(w, g + 3));
}

// The 4-point pass and the radix-2 pass of 8-point blocks in one sweep: the second 4-point
// transform z of a block turned in registers, the first one's outputs y joined with it as they
// come, y ± t. Forward t = z0, (c (z1.re + z1.im), c (z1.im - z1.re)), (z2.im, -z2.re),
// (s (z3.re - z3.im), s (z3.re + z3.im)); inverse t = z0, (c (z1.re - z1.im), c (z1.im + z1.re)),
// (-z2.im, z2.re), (s (z3.re + z3.im), s (z3.im - z3.re)).
template <bool Inverse>
void LanePoints8(float* w, int n, const float* table) {
  const P2 c = _mm_set1_ps(table[3 * n / 4]), s = _mm_set1_ps(table[3 * n / 4 + 1]);
  for (int b = 0; b < n; b += 8) {
    Lanes t[4];
    Radix4Out<Inverse>(LdL(w, b + 4), LdL(w, b + 5), LdL(w, b + 6), LdL(w, b + 7),
                       [&](int slot, const Lanes& z) { t[slot] = z; });
    if constexpr (Inverse) {
      const Lanes z1 = t[1], z3 = t[3];
      t[1] = {_mm_mul_ps(c, _mm_sub_ps(z1.re, z1.im)), _mm_mul_ps(c, _mm_add_ps(z1.im, z1.re))};
      t[2] = PlusI(t[2]);
      t[3] = {_mm_mul_ps(s, _mm_add_ps(z3.re, z3.im)), _mm_mul_ps(s, _mm_sub_ps(z3.im, z3.re))};
    } else {
      t[1] = TurnC(t[1], c);
      t[2] = MinusI(t[2]);
      t[3] = TurnS(t[3], s);
    }
    Radix4Out<Inverse>(LdL(w, b), LdL(w, b + 1), LdL(w, b + 2), LdL(w, b + 3),
                       [&](int k, const Lanes& y) {
                         StL(w, b + k, AddL(y, t[k]));
                         StL(w, b + 4 + k, SubL(y, t[k]));
                       });
  }
}

// The forward 16-point pass: record n/16 only, with the products the values allow.
void LanePass16(float* w, int n, const float* table) {
  const float* r = table + 6 * (n / 16);
  const Lanes w1 = Splat(r[0], r[1]), w3 = Splat(r[4], r[5]), w3x = Splat(r[5], r[4]);
  const P2 c2 = _mm_set1_ps(r[2]), s2 = _mm_set1_ps(r[3]);
  for (int b = 0; b < n; b += 16) {
    Radix4L<false>(w, b, b + 4, b + 8, b + 12, LdL(w, b), LdL(w, b + 4), LdL(w, b + 8),
                   LdL(w, b + 12));
    Radix4L<false>(w, b + 1, b + 5, b + 9, b + 13, LdL(w, b + 1), TurnC(LdL(w, b + 5), c2),
                   MulL<false>(LdL(w, b + 9), w1), MulL<false>(LdL(w, b + 13), w3));
    Radix4L<false>(w, b + 2, b + 6, b + 10, b + 14, LdL(w, b + 2), MinusI(LdL(w, b + 6)),
                   TurnC(LdL(w, b + 10), c2), TurnS(LdL(w, b + 14), s2));
    Radix4L<false>(w, b + 3, b + 7, b + 11, b + 15, LdL(w, b + 3), TurnS(LdL(w, b + 7), s2),
                   MulL<false>(LdL(w, b + 11), w3), MulL<false>(LdL(w, b + 15), w3x));
  }
}

// Where the lane passes take the three twiddles of record e: splat from the table as they go, or
// splat once for the whole column pass (every pass reads records below n/4).
struct SplatAsNeeded {
  const float* table;
  void get(int e, Lanes& W1, Lanes& W2, Lanes& W3) const {
    const float* t = table + 6 * e;
    W1 = Splat(t[0], t[1]), W2 = Splat(t[2], t[3]), W3 = Splat(t[4], t[5]);
  }
};
struct Presplat {
  const Lanes (*s)[3];
  void get(int e, Lanes& W1, Lanes& W2, Lanes& W3) const {
    W1 = s[e][0], W2 = s[e][1], W3 = s[e][2];
  }
};
// Up to this many column elements the pass splats its twiddles once (a few KB on the stack).
constexpr int kPresplatElements = 128;

// A radix-4 pass on groups of G = 4L elements, W1, W2, W3 from record k·n/G.
template <bool Inverse, class Tw>
void LaneRadix4Pass(float* w, int n, int G, const Tw& tw) {
  const int L = G / 4, stride = n / G;
  for (int b = 0; b < n; b += G)
    Radix4L<Inverse>(w, b, b + L, b + 2 * L, b + 3 * L, LdL(w, b), LdL(w, b + L), LdL(w, b + 2 * L),
                     LdL(w, b + 3 * L));
  for (int k = 1; k < L; ++k) {
    Lanes W1, W2, W3;
    tw.get(k * stride, W1, W2, W3);
    for (int b = k; b < n; b += G)
      Radix4L<Inverse>(w, b, b + L, b + 2 * L, b + 3 * L, LdL(w, b),
                       MulL<Inverse>(LdL(w, b + L), W2), MulL<Inverse>(LdL(w, b + 2 * L), W1),
                       MulL<Inverse>(LdL(w, b + 3 * L), W3));
  }
}

// The last radix-4 pass (G = n, record k) with its outputs handed to put(element, value) instead
// of the work buffer; each butterfly reads its four elements before put receives them.
template <bool Inverse, class Tw, class Put>
void LaneLastPass(const float* w, int n, const Tw& tw, Put&& put) {
  const int L = n / 4;
  for (int k = 0; k < L; ++k) {
    const int j[4] = {k, k + L, k + 2 * L, k + 3 * L};
    auto out = [&](int slot, const Lanes& v) { put(j[slot], v); };
    if (k == 0) {
      Radix4Out<Inverse>(LdL(w, 0), LdL(w, L), LdL(w, 2 * L), LdL(w, 3 * L), out);
      continue;
    }
    Lanes W1, W2, W3;
    tw.get(k, W1, W2, W3);
    Radix4Out<Inverse>(LdL(w, k), MulL<Inverse>(LdL(w, j[1]), W2), MulL<Inverse>(LdL(w, j[2]), W1),
                       MulL<Inverse>(LdL(w, j[3]), W3), out);
  }
}

// n = 32 to 1024 lane elements, bit-reversed in, natural order out. The inverse runs its
// 16-point pass as a general one. Every pass but the last (G = n), which LaneLastPass runs.
template <bool Inverse, class Tw>
void LaneButterfliesButLast(float* w, int n, const float* table, const Tw& tw) {
  int G;
  if ((n & 0xAAAAAAAA) != 0) {
    LanePoints8<Inverse>(w, n, table);
    G = 32;
  } else {
    LanePoints4<Inverse>(w, n);
    if constexpr (Inverse) {
      G = 16;
    } else {
      LanePass16(w, n, table);
      G = 64;
    }
  }
  for (; G < n; G *= 4) LaneRadix4Pass<Inverse>(w, n, G, tw);
}

// Split lanes: the rows' passes of 16 and 64 (SplitPassesF32.inc).
constexpr int kSplitRowPoints = 256;
#include "fft32/SplitPassesF32.inc"

// The transform of a row of kSplitRowPoints in bit-reversed order, its outputs in split quads.
template <bool Inverse>
void SplitRow(float* row, const SplitTwiddles& t, const float* table) {
  ComplexFFTFirstPassesF32(row, kSplitRowPoints, table, Inverse);
  SplitPasses<Inverse>(row, kSplitRowPoints, t);
}

// The column pass of a split: for each group of four columns, the N1 elements of the group times
// their entries of the twiddle matrix T (8 floats an element, group after group) into the work
// buffer, the column transforms, and the results back into the rows. The last pass hands each
// result straight to its row and gathers the next group's element of that row into the freed
// slot: the row's cache line, just written, holds the next group's columns too (two groups a
// 64-byte line), so the rows, 1 KB and more apart, are fetched into the first-level cache once
// for two of these steps instead of twice.
// SplitRows: the rows hold split quads (SplitRow's output), gathered without shuffles.
template <bool Inverse, bool SplitRows>
void ColumnPass(float* data, int N1, int N2, const float* T, const float* K, float* work) {
  auto at = [&](int j, int g) { return data + 2 * (int64_t(j) * N2 + 4 * g); };
  auto gather = [&](int j, int g) {
    const float* in = at(j, g);
    const float* t = T + 8 * (int64_t(g) * N1 + j);
    const Lanes x = SplitRows ? LdQuad(in) : Deinterleave(Ld2(in), Ld2(in + 4));
    StL(work, j, MulL<Inverse>(x, Deinterleave(Ld2(t), Ld2(t + 4))));
  };
  for (int j = 0; j < N1; ++j) gather(j, 0);
  const int groups = N2 / 4;
  auto groupsWith = [&](const auto& tw) {
    for (int g = 0; g < groups; ++g) {
      LaneButterfliesButLast<Inverse>(work, N1, K, tw);
      const bool next = g + 1 < groups;
      LaneLastPass<Inverse>(work, N1, tw, [&](int j, const Lanes& v) {
        StInterleaved(at(j, g), v);
        if (next) gather(j, g + 1);
      });
    }
  };
  if (N1 <= kPresplatElements) {
    Lanes splat[kPresplatElements / 4][3];
    for (int e = 0; e < N1 / 4; ++e) SplatAsNeeded{K}.get(e, splat[e][0], splat[e][1], splat[e][2]);
    groupsWith(Presplat{splat});
  } else {
    groupsWith(SplatAsNeeded{K});
  }
}

// The column pass over rows of kSplitRowPoints still without their last radix-4 pass (G = 256,
// quads from `last`, as PrepareSplit gives them), the rows in split quads (SplitPass' output):
// gathering the elements of four column groups at once, that pass's butterfly quad at points
// 4b..4b + 3 of a row gives the row's points of groups b, b + 16, b + 32 and b + 48, each lane
// with the operations of the row's own last pass (SplitPass); then each group as ColumnPass runs
// it. work and three buffers of the same size here (N1 <= kRowsLastColumns) take the four groups.
// With 128 rows (32 KB of rows' lines a batch, 16 KB of groups) it measured slower than the rows'
// own last pass (inverse): the lines no longer stay in the first-level cache from one batch to
// the next.
constexpr int kRowsLastColumns = 64;
// The forward with 64 rows (complex 16384 points) measured slower that way too: up to 32 rows.
constexpr int kRowsLastColumnsForward = 32;
// The inverse rows of 256 points on split lanes up to this many rows (real orders 14 to 16).
constexpr int kSplitRowsColumns = 128;
template <bool Inverse>
void ColumnPassRowsLast(float* data, int N1, const float* T, const float* K, float* work,
                        const Lanes (*last)[3]) {
  constexpr int N2 = kSplitRowPoints, L = N2 / 4, batches = L / 4;
  alignas(32) float more[3][8 * kRowsLastColumns];
  float* const w[4] = {work, more[0], more[1], more[2]};
  Lanes splat[kPresplatElements / 4][3];
  for (int e = 0; e < N1 / 4; ++e) SplatAsNeeded{K}.get(e, splat[e][0], splat[e][1], splat[e][2]);
  const Presplat tw{splat};
  for (int b = 0; b < batches; ++b) {
    for (int j = 0; j < N1; ++j) {
      const float* x = data + 2 * (int64_t(j) * N2 + 4 * b);
      SplitRadix4<Inverse, false>(x, L, last[b], b == 0, [&](int slot, const Lanes& v) {
        const float* t = T + 8 * (int64_t(b + slot * batches) * N1 + j);
        StL(w[slot], j, MulL<Inverse>(v, Deinterleave(Ld2(t), Ld2(t + 4))));
      });
    }
    for (int slot = 0; slot < 4; ++slot) {
      const int g = b + slot * batches;
      LaneButterfliesButLast<Inverse>(w[slot], N1, K, tw);
      LaneLastPass<Inverse>(w[slot], N1, tw, [&](int j, const Lanes& v) {
        StInterleaved(data + 2 * (int64_t(j) * N2 + 4 * g), v);
      });
    }
  }
}

// The column pass of depth `depth`, from rows of split quads when splitRows.
template <bool Inverse>
void Columns(const RealFFTSpecF32* spec, float* data, int N1, int N2, int depth, bool splitRows,
             float* work) {
  const float* T = spec->stageTwiddles[depth];
  const float* K = spec->columnTwiddles[depth];
  if (splitRows)
    ColumnPass<Inverse, true>(data, N1, N2, T, K, work);
  else
    ColumnPass<Inverse, false>(data, N1, N2, T, K, work);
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

// Two joins in one sweep: 128 points K from `from` on of the four quarters (B points apart) of
// a 4B-point run. The first join (entries `step` apart) pairs quarters 0, 1 and 2, 3, exactly as
// JoinRun with P, Q = quarters 0, 1 and again 2, 3; the second (entries step / 2 apart) pairs
// quarters 0, 2 and 1, 3, exactly as JoinRun over 2B points. Each point sees the same operations
// in the same order as with two separate sweeps; the data is read and written once.
template <bool Inverse>
void JoinRunTwice(float* x, int B, int from, const float* table, int step) {
  const int quarter = from < B / 2 ? 0 : B / 2;
  auto turn = [](P2 z, P2 w) { return Inverse ? MulConj2(z, w) : Mul2(z, w); };
  auto quarterTurn = [](P2 t) {
    return _mm_xor_ps(fft32::SwapParts(t), Inverse ? fft32::NegRe() : fft32::NegIm());
  };
  float* x1 = x + 2 * B;
  float* x2 = x1 + 2 * B;
  float* x3 = x2 + 2 * B;
  for (int K = from; K < from + 128; K += 2) {
    const P2 w = TwoTwiddles(table, K - quarter, step);
    P2 t = turn(Ld2(x1 + 2 * K), w), u = turn(Ld2(x3 + 2 * K), w);
    if (quarter > 0) t = quarterTurn(t), u = quarterTurn(u);
    const P2 p = Ld2(x + 2 * K), r = Ld2(x2 + 2 * K);
    const P2 a0 = _mm_add_ps(p, t), a1 = _mm_sub_ps(p, t);
    const P2 a2 = _mm_add_ps(r, u), a3 = _mm_sub_ps(r, u);
    // Second join: points K and B + K of the 2B-point halves, the entry of K for both.
    const P2 v = TwoTwiddles(table, K, step / 2);
    const P2 t2 = turn(a2, v), t3 = quarterTurn(turn(a3, v));
    St2(x + 2 * K, _mm_add_ps(a0, t2));
    St2(x2 + 2 * K, _mm_sub_ps(a0, t2));
    St2(x1 + 2 * K, _mm_add_ps(a1, t3));
    St2(x3 + 2 * K, _mm_sub_ps(a1, t3));
  }
}

// Block route: 1024-point pieces, last to first, then the radix-2 joins.
// src: the input in natural order, read by the blocks' first passes (no separate bit reversal),
// or null when data is already bit-reversed.
void ForwardBlocks(const RealFFTSpecF32* spec, float* data, int n, const float* src = nullptr) {
  if (n == 2048 && spec->scaleForward == 0) {
    ComplexFFTTwoBlocksJoinedF32(src, data, spec->twiddles, spec->blockTwiddles);
    return;
  }
  if (n == 4096 && spec->scaleForward == 0) {
    ComplexFFTFourBlocksSplitF32(src, data, spec->twiddles, spec->blockTwiddles, spec->order == 13);
    return;
  }
  for (int piece = n - 1024; piece >= 0; piece -= 1024) {
    if (src)
      ComplexFFTBlockReversingF32(src, data + 2 * piece, piece, n, spec->twiddles);
    else
      ComplexFFTButterfliesF32(data + 2 * piece, 1024, spec->twiddles);
    ScaleIf(spec->scaleForward != 0, spec->scale, data + 2 * piece, 2048);
  }
  ComplexFFTCombineF32(data, n, 1024, spec->blockTwiddles);
}

void InverseBlocks(const RealFFTSpecF32* spec, float* data, int n) {
  if (n == 2048 && spec->scaleInverse == 0) {
    ComplexFFTTwoBlocksJoinedInvF32(data, spec->twiddles, spec->blockTwiddles);
    return;
  }
  if (n == 4096 && spec->scaleInverse == 0) {
    ComplexFFTFourBlocksSplitInvF32(data, spec->twiddles, spec->blockTwiddles, false,
                                    spec->order == 13);
    return;
  }
  for (int piece = n - 1024; piece >= 0; piece -= 1024) {
    ComplexFFTInverseF32(data + 2 * piece, 1024, spec->twiddles);
    ScaleIf(spec->scaleInverse != 0, spec->scale, data + 2 * piece, 2048);
  }
  ComplexFFTInvRadix2PassesF32(data, n, 1024, spec->blockTwiddles);
}

}  // namespace

void ComplexFFTRowSplitF32(float* row, const float* twiddles, bool inverse) {
  SplitTwiddles t;
  PrepareSplit(twiddles, kSplitRowPoints, t);
  if (inverse)
    SplitRow<true>(row, t, twiddles);
  else
    SplitRow<false>(row, t, twiddles);
}

void ComplexFFTCombineF32(float* data, int a, int b, const float* table) {
  const int nb = a / b;
  if (nb <= 1) return;
  int B = b, c = nb;
  // Two joins a sweep while two are left.
  for (; 4 * B <= a; B *= 4, c /= 4) {
    for (int i = 0; i < B / 128; ++i)
      for (int base = 0; base < a; base += 4 * B)
        JoinRunTwice<false>(data + 2 * base, B, 128 * i, table, c / 2);
  }
  for (; B < a; B *= 2, c /= 2) {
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
  int a = total / block, B = block;
  for (; a >= 4; a /= 4, B *= 4) {
    for (int chunk = 0; chunk < B / 128; ++chunk)
      for (int base = 0; base < total; base += 4 * B)
        JoinRunTwice<true>(data + 2 * base, B, 128 * chunk, table, a / 2);
  }
  for (; a >= 2; a /= 2, B *= 2) {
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
  if (SplitOrderF32(index) == 0 && src != dst) {
    ForwardBlocks(spec, dst, n, src);
    return;
  }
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
  const bool splitRows = N2 == kSplitRowPoints;
  // Unscaled and at most kRowsLastColumnsForward rows: their last pass in the column step.
  const bool rowsLast = splitRows && N1 <= kRowsLastColumnsForward && spec->scaleForward == 0;
  SplitTwiddles rowTwiddles;
  if (splitRows) PrepareSplit(spec->twiddles, kSplitRowPoints, rowTwiddles);
  for (int r = 0; r < N1; ++r) {
    float* row = data + 2 * int64_t(r) * N2;
    if (rowsLast) {
      ComplexFFTFirstPassesF32(row, kSplitRowPoints, spec->twiddles, false);
      SplitPass<false, true>(row, kSplitRowPoints, 16, rowTwiddles.w);
    } else if (splitRows) {
      SplitRow<false>(row, rowTwiddles, spec->twiddles);
      ScaleIf(spec->scaleForward != 0, spec->scale, row, 2 * N2);
    } else if (sub <= 10) {
      ComplexFFTButterfliesF32(row, N2, spec->twiddles);
      ScaleIf(spec->scaleForward != 0, spec->scale, row, 2 * N2);
    } else if (SplitOrderF32(sub) != 0) {
      ComplexFFTSplitF32(spec, row, sub, depth + 1, work);
    } else {
      ForwardBlocks(spec, row, N2);
    }
  }
  if (rowsLast)
    ColumnPassRowsLast<false>(data, N1, spec->stageTwiddles[depth], spec->columnTwiddles[depth],
                              work, rowTwiddles.w + 4);
  else
    Columns<false>(spec, data, N1, N2, depth, splitRows, work);
}

void ComplexFFTLargeInverseF32(const RealFFTSpecF32* spec, const float* src, float* dst, int index,
                               float* work) {
  const int n = 1 << index;
  if (src != dst) std::memcpy(dst, src, size_t(n) * 8);
  BitReverseInPlaceF32(dst, n, spec->bitReversal);
  ComplexFFTLargeInverseReversedF32(spec, dst, index, work);
}

bool ComplexFFTInverseRowsSplitF32(int index) {
  const int c = SplitOrderF32(index);
  return c != 0 && index - c == 8 && (1 << c) <= kSplitRowsColumns;
}

void ComplexFFTLargeInverseReversedF32(const RealFFTSpecF32* spec, float* data, int index,
                                       float* work, bool points4) {
  if (SplitOrderF32(index) != 0)
    ComplexFFTLargeInverseStepF32(spec, data, index, 0, work, points4);
  else
    InverseBlocks(spec, data, 1 << index);
}

void ComplexFFTLargeInverseStepF32(const RealFFTSpecF32* spec, float* data, int index, int depth,
                                   float* work, bool points4) {
  const int c = SplitOrderF32(index);
  const int m = index - c, L = 1 << m, P = 1 << c;
  // Rows of 256 points (ComplexFFTInverseRowsSplitF32): from runs of four held as quads, their
  // passes on split lanes; unscaled and at most kRowsLastColumns of them, their last pass in the
  // column step. Other rows stay interleaved.
  const bool splitRows = points4 && depth == 0 && ComplexFFTInverseRowsSplitF32(index);
  const bool rowsLast = splitRows && P <= kRowsLastColumns && spec->scaleInverse == 0;
  SplitTwiddles rowTwiddles;
  if (splitRows) PrepareSplit(spec->twiddles, kSplitRowPoints, rowTwiddles);
  for (int j = 0; j < P; ++j) {
    float* column = data + 2 * int64_t(j) * L;
    if (splitRows) {
      ComplexFFTInverseSplitRunsF32(column, L, spec->twiddles);
      SplitPass<true, false>(column, L, 16, rowTwiddles.w);
      if (!rowsLast) {
        SplitPass<true, false>(column, L, 64, rowTwiddles.w + 4);
        ScaleIf(spec->scaleInverse != 0, spec->scale, column, 2 * L);
      }
    } else if (m <= 10) {
      if (points4)
        ComplexFFTInverseAfterPoints4F32(column, L, spec->twiddles);
      else
        ComplexFFTInverseF32(column, L, spec->twiddles);
      ScaleIf(spec->scaleInverse != 0, spec->scale, column, 2 * L);
    } else if (SplitOrderF32(m) == 0) {
      InverseBlocks(spec, column, L);
    } else {
      ComplexFFTLargeInverseStepF32(spec, column, m, depth + 1, work, points4);
    }
  }
  if (rowsLast) {
    ColumnPassRowsLast<true>(data, P, spec->stageTwiddles[depth], spec->columnTwiddles[depth], work,
                             rowTwiddles.w + 4);
  } else {
    Columns<true>(spec, data, P, L, depth, splitRows, work);
  }
}

}  // namespace vexaperf
