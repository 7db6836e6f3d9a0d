#include "fft64/LargeOrdersF64.h"

#include <bit>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#include "fft64/ComplexMathF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/PointSseF64.h"
#include "fftrecord/ReverseBits.h"

namespace vexaperf {
namespace {

using fft64::V;

constexpr int kLeafPoints = 1024;  // rows above this are split further or joined from blocks
constexpr int kChunk = 64;         // twiddles fetched once per chunk of a combining pass

// Copies of a large record's tables (real orders 13 to 16) with each two neighbouring entries as
// a pair, real parts (first parts) then imaginary parts (second parts), as the paired kernels
// load them: the first step's inter-stage twiddles (stageTwiddles[0]) and both recombinations'
// tables. Made when the record is set up; every table is a function of the order alone (every
// record of the order builds it from the same sine-table values), so one copy serves every record
// of the order. A null member: outside those orders, not made for the order or not allocated.
// The forward is left as pairs for its recombination at every order (at 14 to 16 that read no
// faster while the column step ran its sizes at run time; with them compiled, 2-3 % faster). The
// inverse's copy serves every order. rowsLast: the radix-4 table's entries as the last pass of the
// first step's rows reads them split (SplitLastPassF64), for the inverse's rows. rowsBroadcast:
// the values the last pass of the forward's rows of 256 points reads (RowLanesLastPass), each
// part broadcast to both lanes, so that its multiplies take them from memory.
struct PairedTables {
  const double* stage = nullptr;
  const double* forward = nullptr;
  const double* inverse = nullptr;
  const double* rowsLast = nullptr;
  const double* rowsBroadcast = nullptr;
};

constexpr int kPairedFirst = 13, kPairedLast = 16;

const double* PairedCopy(const double* table, int64_t doubles) {
  // Aligned as the record's tables: a row's four stage values fill one cache line.
  double* copy = new (std::align_val_t{64}, std::nothrow) double[doubles];
  if (copy != nullptr) CopyAsPairsF64(table, copy, doubles);
  return copy;
}

// Every value of the table's first `doubles` twice in a row.
const double* BroadcastCopy(const double* table, int doubles) {
  double* copy = new (std::align_val_t{64}, std::nothrow) double[2 * doubles];
  if (copy != nullptr) {
    for (int i = 0; i < doubles; ++i) copy[2 * i] = copy[2 * i + 1] = table[i];
  }
  return copy;
}

// The values of column pairs 0 to 62 of RowLanesLastPass on rows of 256 points.
constexpr int kRowsBroadcastDoubles = 6 * 64;

// The last pass's split copy of the radix-4 table of the rows of the first step of 2^m points.
const double* RowsLastPassCopy(const double* table, int m) {
  const int rowPoints = 1 << (m - SplitOrderF64(m));
  double* copy = new (std::align_val_t{64}, std::nothrow) double[3 * rowPoints / 2];
  if (copy != nullptr) SplitLastPassF64(table, copy, rowPoints);
  return copy;
}

PairedTables PairedTablesOf(const RealFFTSpecF64* spec) {
  const int order = spec->order;
  if (order < kPairedFirst || order > kPairedLast) return {};
  static std::once_flag made[kPairedLast - kPairedFirst + 1];
  static PairedTables copies[kPairedLast - kPairedFirst + 1];
  const int i = order - kPairedFirst;
  std::call_once(made[i], [spec, order, i] {
    const int64_t h = int64_t{1} << (order - 1);
    // Four stage values of every column group and row; a recombination pair per two points.
    copies[i] = {PairedCopy(spec->stageTwiddles[0], 2 * h), PairedCopy(spec->recombineForward, h),
                 PairedCopy(spec->recombineInverse, h), RowsLastPassCopy(spec->twiddles, order - 1),
                 BroadcastCopy(spec->twiddles, kRowsBroadcastDoubles)};
  });
  return copies[i];
}

// The paired stage twiddles of the record's own first step (2^m points), else null.
const double* PairedStageTwiddles(const RealFFTSpecF64* spec, int m) {
  return m == spec->order - 1 ? PairedTablesOf(spec).stage : nullptr;
}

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
  // The same, n >= 32, written as pairs of points, which the column step gathers unshuffled.
  static void pairedButterflies(double* x, int n, const double* twiddles) {
    if constexpr (Inverse)
      ComplexFFTInvButterfliesPairedF64(x, n, twiddles);
    else
      ComplexFFTButterfliesPairedF64(x, n, twiddles);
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

// Column transforms two at a time: element i of a lane array is the pair (PointSseF64.h) of two
// neighbouring columns' values at position i, 32 bytes. The passes are those of the butterflies
// (KernelsF64.cpp) with every lane computing what they compute for its column; the twiddles are
// the same in both lanes.
using fft64::Pair;
inline Pair LdLane(const double* p, int i) { return fft64::LdPair(p, 2 * i); }
inline void StLane(double* p, int i, const Pair& v) { fft64::StPair(p, 2 * i, v); }
inline Pair Broadcast(const double* t) { return {_mm_set1_pd(t[0]), _mm_set1_pd(t[1])}; }

template <bool Inverse>
void LaneFirstPass(double* x, int n) {
  for (int g = 0; g < n; g += 4) {
    Pair a0 = LdLane(x, g), a1 = LdLane(x, g + 1), a2 = LdLane(x, g + 2), a3 = LdLane(x, g + 3);
    fft64::Radix4Pair<Inverse>(a0, a1, a2, a3);
    StLane(x, g, a0);
    StLane(x, g + 1, a1);
    StLane(x, g + 2, a2);
    StLane(x, g + 3, a3);
  }
}

// The first pass and the radix-2 pass of 8-point blocks together, a block in registers: factors
// 1, c1, ∓i, c3 with c1 = (s, ∓s) and c3 = (-s, ∓s) from twiddle entry n/8, the upper sign
// forward.
template <bool Inverse>
void LaneFirstPasses8(double* x, int n, const double* twiddles) {
  const double c = twiddles[6 * (n / 8)];
  const double s = twiddles[6 * (n / 8) + 1];
  const Pair c1 = {_mm_set1_pd(c), _mm_set1_pd(Inverse ? c : -c)};
  const Pair c3 = {_mm_set1_pd(s), _mm_set1_pd(Inverse ? -s : s)};
  const V sign = _mm_set1_pd(-0.0);
  for (int b = 0; b < n; b += 8) {
    Pair u[4], z[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      u[j] = LdLane(x, b + j);
      z[j] = LdLane(x, b + 4 + j);
    }
    fft64::Radix4Pair<Inverse>(u[0], u[1], u[2], u[3]);
    fft64::Radix4Pair<Inverse>(z[0], z[1], z[2], z[3]);
    const Pair v[4] = {z[0], fft64::TurnPair<false>(c1, z[1]),
                       Inverse ? Pair{_mm_xor_pd(z[2].im, sign), z[2].re}
                               : Pair{z[2].im, _mm_xor_pd(z[2].re, sign)},
                       fft64::TurnPair<false>(c3, z[3])};
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      StLane(x, b + j, {_mm_add_pd(u[j].re, v[j].re), _mm_add_pd(u[j].im, v[j].im)});
      StLane(x, b + 4 + j, {_mm_sub_pd(u[j].re, v[j].re), _mm_sub_pd(u[j].im, v[j].im)});
    }
  }
}

// N: n when known at compile time (0: not), L then FixedL.
template <bool Inverse, int N = 0, int FixedL = 0>
void LaneRadix4Pass(double* x, int n, int L, const double* twiddles) {
  if constexpr (N != 0) n = N, L = FixedL;
  const int Q = L / 4;
  const int stride = n / L;
  for (int b = 0; b < n; b += L) {
    Pair a0 = LdLane(x, b), a1 = LdLane(x, b + Q), a2 = LdLane(x, b + 2 * Q);
    Pair a3 = LdLane(x, b + 3 * Q);
    fft64::Radix4Pair<Inverse>(a0, a1, a2, a3);
    StLane(x, b, a0);
    StLane(x, b + Q, a1);
    StLane(x, b + 2 * Q, a2);
    StLane(x, b + 3 * Q, a3);
  }
  for (int j = 1; j < Q; ++j) {
    const double* t = twiddles + 6 * j * stride;
    const Pair w1 = Broadcast(t), w2 = Broadcast(t + 2), w3 = Broadcast(t + 4);
    for (int b = j; b < n; b += L) {
      Pair a0 = LdLane(x, b), a1 = fft64::TurnPair<Inverse>(w2, LdLane(x, b + Q));
      Pair a2 = fft64::TurnPair<Inverse>(w1, LdLane(x, b + 2 * Q));
      Pair a3 = fft64::TurnPair<Inverse>(w3, LdLane(x, b + 3 * Q));
      fft64::Radix4Pair<Inverse>(a0, a1, a2, a3);
      StLane(x, b, a0);
      StLane(x, b + Q, a1);
      StLane(x, b + 2 * Q, a2);
      StLane(x, b + 3 * Q, a3);
    }
  }
}

// The radix-4 passes of N lane elements from block length L on but the last, N and L known at
// compile time.
template <bool Inverse, int N, int L>
void LaneMiddlePassesFixed(double* x, const double* twiddles) {
  if constexpr (L < N) {
    LaneRadix4Pass<Inverse, N, L>(x, N, L, twiddles);
    LaneMiddlePassesFixed<Inverse, N, 4 * L>(x, twiddles);
  }
}

// n >= 16 lane elements, bit-reversed in: every pass but the last (L = n), which LaneLastPass
// runs. N: n when known at compile time (0: not).
template <bool Inverse, int N = 0>
void LaneButterfliesButLast(double* x, int n, const double* twiddles) {
  if constexpr (N != 0) {
    if constexpr (std::countr_zero(static_cast<unsigned>(N)) % 2 == 1) {
      LaneFirstPasses8<Inverse>(x, N, twiddles);
      LaneMiddlePassesFixed<Inverse, N, 32>(x, twiddles);
    } else {
      LaneFirstPass<Inverse>(x, N);
      LaneMiddlePassesFixed<Inverse, N, 16>(x, twiddles);
    }
    return;
  }
  int L = 16;
  if ((31 - __builtin_clz(static_cast<unsigned>(n))) % 2 == 1) {
    LaneFirstPasses8<Inverse>(x, n, twiddles);
    L = 32;
  } else {
    LaneFirstPass<Inverse>(x, n);
  }
  for (; L < n; L *= 4) LaneRadix4Pass<Inverse>(x, n, L, twiddles);
}

// The last radix-4 pass (L = n) of the two lane arrays at x and y together, natural order out:
// put(i, a, b) receives element i of both, each butterfly's four elements read before any of
// them is handed on. N: n when known at compile time (0: not).
template <bool Inverse, int N = 0, class Put>
void LaneLastPass(const double* x, const double* y, int n, const double* twiddles, Put&& put) {
  if constexpr (N != 0) n = N;
  const int Q = n / 4;
  for (int j = 0; j < Q; ++j) {
    Pair a[4], b[4];
    if (j == 0) {
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        a[k] = LdLane(x, k * Q);
        b[k] = LdLane(y, k * Q);
      }
    } else {
      const double* t = twiddles + 6 * j;
      const Pair w[4] = {{}, Broadcast(t + 2), Broadcast(t), Broadcast(t + 4)};
      a[0] = LdLane(x, j);
      b[0] = LdLane(y, j);
#pragma GCC unroll 3
      for (int k = 1; k < 4; ++k) {
        a[k] = fft64::TurnPair<Inverse>(w[k], LdLane(x, j + k * Q));
        b[k] = fft64::TurnPair<Inverse>(w[k], LdLane(y, j + k * Q));
      }
    }
    fft64::Radix4Pair<Inverse>(a[0], a[1], a[2], a[3]);
    fft64::Radix4Pair<Inverse>(b[0], b[1], b[2], b[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) put(j + k * Q, a[k], b[k]);
  }
}

// The column step's sums with their operand orders fixed, for the paired output at real orders 14
// to 16: the compiler picks the order of a commutative sum anew in each instantiation, and a sum
// of two NaNs returns the first, so that step takes the orders the interleaved output's compiled
// step runs (its NaNs keep their signs and payloads).
// u + v with u the first operand, or v when Swapped.
template <bool Swapped>
[[gnu::always_inline]] inline V SumFirst(V u, V v) {
  if constexpr (Swapped) std::swap(u, v);
  asm("addpd %1, %0" : "+x"(u) : "x"(v));
  return u;
}

// TurnPair<false> and Radix4Pair<false> with each sum's operand order given: bit i of S swaps
// sum i (0 s01.re, 1 s01.im, 2 s23.re, 3 s23.im, 4 a0.re, 5 a0.im, 6 a1.re, 7 a3.im; 8 + k - 1
// the turn of element k).
template <uint32_t S>
[[gnu::always_inline]] inline Pair TurnPinned(const Pair& w, const Pair& z, int k) {
  const V rr = _mm_mul_pd(w.re, z.re), ii = _mm_mul_pd(w.im, z.im);
  const V ri = _mm_mul_pd(w.re, z.im), ir = _mm_mul_pd(w.im, z.re);
  const V im = k == 1   ? SumFirst<((S >> 8) & 1) != 0>(ri, ir)
               : k == 2 ? SumFirst<((S >> 9) & 1) != 0>(ri, ir)
                        : SumFirst<((S >> 10) & 1) != 0>(ri, ir);
  return {_mm_sub_pd(rr, ii), im};
}
// TurnPair<false>(w, z) with its sum swapped or not. The loaded operands are kept in registers
// (else the compiler loads them again beside the row stores: 3 % slower).
template <bool Swapped>
[[gnu::always_inline]] inline Pair TurnPinnedAt(Pair w, Pair z) {
  asm("" : "+x"(z.re), "+x"(z.im), "+x"(w.re), "+x"(w.im));
  const V rr = _mm_mul_pd(w.re, z.re), ii = _mm_mul_pd(w.im, z.im);
  const V ri = _mm_mul_pd(w.re, z.im), ir = _mm_mul_pd(w.im, z.re);
  return {_mm_sub_pd(rr, ii), SumFirst<Swapped>(ri, ir)};
}
template <uint32_t S>
[[gnu::always_inline]] inline void Radix4Pinned(Pair& a0, Pair& a1, Pair& a2, Pair& a3) {
  const V s01r = SumFirst<(S & 1) != 0>(a0.re, a1.re);
  const V s01i = SumFirst<(S & 2) != 0>(a0.im, a1.im);
  const V d01r = _mm_sub_pd(a0.re, a1.re), d01i = _mm_sub_pd(a0.im, a1.im);
  const V s23r = SumFirst<(S & 4) != 0>(a2.re, a3.re);
  const V s23i = SumFirst<(S & 8) != 0>(a2.im, a3.im);
  const V d23r = _mm_sub_pd(a2.re, a3.re), d23i = _mm_sub_pd(a2.im, a3.im);
  a0 = {SumFirst<(S & 16) != 0>(s01r, s23r), SumFirst<(S & 32) != 0>(s01i, s23i)};
  a2 = {_mm_sub_pd(s01r, s23r), _mm_sub_pd(s01i, s23i)};
  const Pair minusI = {SumFirst<(S & 64) != 0>(d01r, d23i), _mm_sub_pd(d01i, d23r)};
  const Pair plusI = {_mm_sub_pd(d01r, d23i), SumFirst<(S & 128) != 0>(d01i, d23r)};
  a1 = minusI;
  a3 = plusI;
}

// LaneLastPass<false, N> with each sum's operand order given (Radix4Pinned's bits): SA0, SB0 for
// the arrays x and y at j = 0, SA, SB after.
template <int N, uint32_t SA0, uint32_t SB0, uint32_t SA, uint32_t SB, class Put>
void LaneLastPassPinned(const double* x, const double* y, const double* twiddles, Put&& put) {
  constexpr int Q = N / 4;
  {
    Pair a[4], b[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      a[k] = LdLane(x, k * Q);
      b[k] = LdLane(y, k * Q);
    }
    Radix4Pinned<SA0>(a[0], a[1], a[2], a[3]);
    Radix4Pinned<SB0>(b[0], b[1], b[2], b[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) put(k * Q, a[k], b[k]);
  }
  for (int j = 1; j < Q; ++j) {
    Pair a[4], b[4];
    const double* t = twiddles + 6 * j;
    const Pair w[4] = {{}, Broadcast(t + 2), Broadcast(t), Broadcast(t + 4)};
    a[0] = LdLane(x, j);
    b[0] = LdLane(y, j);
#pragma GCC unroll 3
    for (int k = 1; k < 4; ++k) {
      a[k] = TurnPinned<SA>(w[k], LdLane(x, j + k * Q), k);
      b[k] = TurnPinned<SB>(w[k], LdLane(y, j + k * Q), k);
    }
    Radix4Pinned<SA>(a[0], a[1], a[2], a[3]);
    Radix4Pinned<SB>(b[0], b[1], b[2], b[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) put(j + k * Q, a[k], b[k]);
  }
}

// Paired: written as pairs of points (M >= 32).
template <bool Inverse, bool Paired = false>
void TransformRow(const RealFFTSpecF64* spec, double* row, int M) {
  if constexpr (Paired)
    Direction<Inverse>::pairedButterflies(row, M, spec->twiddles);
  else
    Direction<Inverse>::butterflies(row, M, spec->twiddles);
  ScaleLeaf<Inverse>(spec, row, M);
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

// PairedRows: the rows hold their points as pairs (RowLanesLastPass, the paired butterflies)
// rather than interleaved. PairedOut: the results are written as pairs of points too.
// RunTime: every size read at run time, none of the routes compiled for one size taken (the
// tests' reference for them).
template <bool Inverse, int Depth, bool PairedRows = false, bool PairedOut = false,
          bool RunTime = false>
void Columns(const RealFFTSpecF64* spec, double* x, int m, uint8_t* work);

template <bool Inverse, int Depth, bool PairedOut = false, bool RunTime = false>
void LargeStep(const RealFFTSpecF64* spec, double* x, int m, uint8_t* work) {
  const int r = SplitOrderF64(m);
  const int rowOrder = m - r;
  const int R = 1 << r;
  const int M = 1 << rowOrder;

  // Row i holds, bit-reversed, the inputs congruent to rev(i) modulo R. Rows of a leaf's size
  // come out as pairs of points.
  if (M <= kLeafPoints && M >= 32) {
    // The inverse's rows of the record's first step read their last pass's twiddles split.
    const double* lastSplit =
        Inverse && Depth == 0 && m == spec->order - 1 ? PairedTablesOf(spec).rowsLast : nullptr;
    if (!RunTime && lastSplit != nullptr && M == 256) {
      for (int i = 0; i < R; ++i) {
        double* const row = x + 2 * static_cast<int64_t>(i) * M;
        ComplexFFTInvButterfliesPairedSplit256F64(row, spec->twiddles, lastSplit);
        ScaleLeaf<Inverse>(spec, row, M);
      }
    } else if (lastSplit != nullptr) {
      for (int i = 0; i < R; ++i) {
        double* const row = x + 2 * static_cast<int64_t>(i) * M;
        ComplexFFTInvButterfliesPairedSplitF64(row, M, spec->twiddles, lastSplit);
        ScaleLeaf<Inverse>(spec, row, M);
      }
    } else {
      for (int i = 0; i < R; ++i)
        TransformRow<Inverse, true>(spec, x + 2 * static_cast<int64_t>(i) * M, M);
    }
    Columns<Inverse, Depth, true, PairedOut, RunTime>(spec, x, m, work);
    return;
  }
  for (int i = 0; i < R; ++i) {
    double* row = x + 2 * static_cast<int64_t>(i) * M;
    if (M <= kLeafPoints) {
      TransformRow<Inverse>(spec, row, M);
    } else if (SplitOrderF64(rowOrder) != 0) {
      if constexpr (Depth + 1 < kDepths)
        LargeStep<Inverse, Depth + 1, false, RunTime>(spec, row, rowOrder, work);
    } else {
      BlockedRoad<Inverse>(spec, row, M);
    }
  }
  Columns<Inverse, Depth, false, PairedOut, RunTime>(spec, x, m, work);
}

// Steps of 2^m points whose rows have 64 or 256 points and come straight from a source apart
// from the array, with no bit-reversal pass: a batch of rows gets its inputs written to their
// bit-reversed places and is transformed while the rows are in the first-level cache. A batch
// reads neighbouring columns, so each cache line and page of the source serves several rows.
inline bool RowsGather(int m) {
  const int r = SplitOrderF64(m);
  return r >= 3 && (m - r == 6 || m - r == 8);
}

inline double* RowOfColumn(double* x, int c, int r, int M) {
  return x + 2 * static_cast<int64_t>(ReverseBits(static_cast<uint32_t>(c), r)) * M;
}

// Two rows of a batch side by side, one lane each (a lane array: element e is point e of both
// rows as a pair), kept in the two rows' own memory: even elements at point e of row a, odd ones
// at point e - 1 of row b. The last pass then writes points j and j + 1 of both rows exactly where
// it has just read elements j and j + 1, so the rows need no buffer. Every radix-4 pass (L >= 16)
// pairs elements of one parity, the ones L apart 2L doubles apart.
struct RowLanes {
  double* a;
  double* b;
  double* at(int e) const { return ((e & 1) != 0 ? b : a) + 2 * (e & ~1); }
};

// Butterfly j of every block of one lane array (e0: its element j), twiddled unless j = 0.
template <bool Inverse, bool Twiddled>
inline void RowLanesBlocks(double* e0, int M, int L, const Pair& w1, const Pair& w2,
                           const Pair& w3) {
  const int Q = L / 4;
#pragma GCC unroll 4
  for (int b = 0; b < M; b += L) {
    double* const e = e0 + 2 * b;
    Pair a0 = fft64::LdPair(e, 0), a1 = fft64::LdPair(e, Q), a2 = fft64::LdPair(e, 2 * Q);
    Pair a3 = fft64::LdPair(e, 3 * Q);
    if constexpr (Twiddled) {
      a1 = fft64::TurnPair<Inverse>(w2, a1);
      a2 = fft64::TurnPair<Inverse>(w1, a2);
      a3 = fft64::TurnPair<Inverse>(w3, a3);
    }
    fft64::Radix4Pair<Inverse>(a0, a1, a2, a3);
    fft64::StPair(e, 0, a0);
    fft64::StPair(e, Q, a1);
    fft64::StPair(e, 2 * Q, a2);
    fft64::StPair(e, 3 * Q, a3);
  }
}

// A radix-4 pass of block length L (16 <= L < M) over the batch's lane arrays, the butterflies
// of the row butterflies (KernelsF64.cpp) lane by lane; each twiddle is broadcast once for all
// of them. j = 0 takes no products.
// FixedM: M when known at compile time (0: not), L then FixedL.
template <bool Inverse, int FixedM = 0, int FixedL = 0>
void RowLanesRadix4Pass(const RowLanes* lanes, int count, int M, int L, const double* twiddles) {
  if constexpr (FixedM != 0) M = FixedM, L = FixedL;
  const Pair unused = {};
  for (int p = 0; p < count; ++p)
    RowLanesBlocks<Inverse, false>(lanes[p].at(0), M, L, unused, unused, unused);
  for (int j = 1; j < L / 4; ++j) {
    const double* t = twiddles + 6 * j * (M / L);
    const Pair w1 = Broadcast(t), w2 = Broadcast(t + 2), w3 = Broadcast(t + 4);
    for (int p = 0; p < count; ++p) RowLanesBlocks<Inverse, true>(lanes[p].at(j), M, L, w1, w2, w3);
  }
}

// TurnPair<false>(w, z) with w's parts read broadcast from memory (at w and w + 2, 16-byte
// aligned) by each multiply, so that no register holds them between the lane arrays; its sum
// ri + ir. The products have a finite factor, so their operand order shows in no result.
[[gnu::always_inline]] inline Pair TurnByBroadcast(const double* w, const Pair& z) {
  const V rr = _mm_mul_pd(z.re, _mm_load_pd(w)), ii = _mm_mul_pd(z.im, _mm_load_pd(w + 2));
  asm("" : "+r"(w));  // each part read again, as a memory operand
  const V ri = _mm_mul_pd(z.im, _mm_load_pd(w)), ir = _mm_mul_pd(z.re, _mm_load_pd(w + 2));
  return {_mm_sub_pd(rr, ii), SumFirst<false>(ri, ir)};
}

// The operand orders of RowLanesLastPass<false, 256>'s compiled loops (Radix4Pinned's bits) for
// lane array y; x's sums and every turn's run in source order.
constexpr uint32_t RowsLastPinnedY(int scale, bool first) {
  if (scale == 2) return first ? 0xe8 : 0x84;
  return first ? 0x80 : 0x90;
}

// Column pair j of RowLanesLastPass<false, 256, Scale>, its values from bt (the broadcast table
// at j), each sum in the operand order that pass's compiled loops run.
template <int Scale, bool First>
[[gnu::always_inline]] inline void RowsLastColumnsBroadcast(const RowLanes* lanes, int count, int j,
                                                            const double* bt, V factor) {
  constexpr int Q = 64;
  constexpr uint32_t kY = RowsLastPinnedY(Scale, First);
  // Slot k of element j + r takes the values at 2 (6r + kSlot[k - 1]): w^2j, w^j, w^3j.
  static constexpr int kSlot[3] = {2, 0, 4};
  auto out = [&](double* to, V v) { fft64::St(to, 0, Scale == 2 ? _mm_mul_pd(v, factor) : v); };
  for (int p = 0; p < count; ++p) {
    double* const a = lanes[p].a + 2 * j;
    double* const b = lanes[p].b + 2 * j;
    Pair x[4], y[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      x[k] = fft64::LdPair(a, k * Q);
      y[k] = fft64::LdPair(b, k * Q);
    }
#pragma GCC unroll 3
    for (int k = 1; k < 4; ++k) {
      if (!First) x[k] = TurnByBroadcast(bt + 2 * kSlot[k - 1], x[k]);
      y[k] = TurnByBroadcast(bt + 12 + 2 * kSlot[k - 1], y[k]);
    }
    Radix4Pinned<0>(x[0], x[1], x[2], x[3]);
    Radix4Pinned<kY>(y[0], y[1], y[2], y[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      double* const ta = a + 2 * k * Q;
      double* const tb = b + 2 * k * Q;
      out(ta, _mm_unpacklo_pd(x[k].re, y[k].re));
      out(ta + 2, _mm_unpacklo_pd(x[k].im, y[k].im));
      out(tb, _mm_unpackhi_pd(x[k].re, y[k].re));
      out(tb + 2, _mm_unpackhi_pd(x[k].im, y[k].im));
    }
  }
}

// RowLanesLastPass<false, 256, Scale> reading its values from the broadcast table (BroadcastCopy):
// the same results, NaNs included.
template <int Scale>
void RowLanesLastPassBroadcast(const RowLanes* lanes, int count, const double* broadcast,
                               const double* scale) {
  const V factor = Scale == 2 ? _mm_set1_pd(*scale) : _mm_setzero_pd();
  RowsLastColumnsBroadcast<Scale, true>(lanes, count, 0, broadcast, factor);
  for (int j = 2; j < 64; j += 2)
    RowsLastColumnsBroadcast<Scale, false>(lanes, count, j, broadcast + 12 * j, factor);
}

// The last radix-4 pass (L = M) of the lane arrays, elements j and j + 1 at a time, written back
// to the two rows (times scale when scaled) as pairs: the real parts of points j and j + 1, then
// their imaginary parts, the layout the column step's lane arrays take.
// Scale: 0 scale read at run time (null: none), 1 none, 2 scaled.
template <bool Inverse, int FixedM = 0, int Scale = 0>
void RowLanesLastPass(const RowLanes* lanes, int count, int M, const double* twiddles,
                      const double* scale) {
  if constexpr (FixedM != 0) M = FixedM;
  const int Q = M / 4;
  const bool scaled = Scale == 0 ? scale != nullptr : Scale == 2;
  const V factor = scaled ? _mm_set1_pd(*scale) : _mm_setzero_pd();
  auto out = [&](double* to, V v) { fft64::St(to, 0, scaled ? _mm_mul_pd(v, factor) : v); };
  // Column pair j; First: j = 0, whose element j takes no products.
  auto columns = [&]<bool First>(int j) {
    const double* t = twiddles + 6 * j;
    // Slots 1, 2, 3 take w^2j, w^j, w^3j; row 0 of w for element j, row 1 for element j + 1.
    const Pair w[2][3] = {{Broadcast(t + 2), Broadcast(t), Broadcast(t + 4)},
                          {Broadcast(t + 8), Broadcast(t + 6), Broadcast(t + 10)}};
    for (int p = 0; p < count; ++p) {
      double* const a = lanes[p].a + 2 * j;
      double* const b = lanes[p].b + 2 * j;
      Pair x[4], y[4];
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        x[k] = fft64::LdPair(a, k * Q);
        y[k] = fft64::LdPair(b, k * Q);
      }
#pragma GCC unroll 3
      for (int k = 1; k < 4; ++k) {
        if (!First) x[k] = fft64::TurnPair<Inverse>(w[0][k - 1], x[k]);
        y[k] = fft64::TurnPair<Inverse>(w[1][k - 1], y[k]);
      }
      fft64::Radix4Pair<Inverse>(x[0], x[1], x[2], x[3]);
      fft64::Radix4Pair<Inverse>(y[0], y[1], y[2], y[3]);
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        double* const ta = a + 2 * k * Q;
        double* const tb = b + 2 * k * Q;
        out(ta, _mm_unpacklo_pd(x[k].re, y[k].re));
        out(ta + 2, _mm_unpacklo_pd(x[k].im, y[k].im));
        out(tb, _mm_unpackhi_pd(x[k].re, y[k].re));
        out(tb + 2, _mm_unpackhi_pd(x[k].im, y[k].im));
      }
    }
  };
  columns.template operator()<true>(0);
  for (int j = 2; j < Q; j += 2) columns.template operator()<false>(j);
}

// Every pass after the first of rows held as lane arrays, scaled as the record asks: by the last
// pass as it writes, unless the factor is one MultiplyConstInPlaceF64 treats apart.
// FixedM: M when known at compile time (0: not; 256 then).
// broadcast: RowLanesLastPass's table broadcast (FixedM only), else null.
template <bool Inverse, int FixedM = 0>
void RowLanesLaterPasses(const RealFFTSpecF64* spec, const RowLanes* lanes, int count, int M,
                         const double* broadcast = nullptr) {
  if constexpr (FixedM != 0) {
    static_assert(FixedM == 256);
    RowLanesRadix4Pass<Inverse, FixedM, 16>(lanes, count, M, 16, spec->twiddles);
    RowLanesRadix4Pass<Inverse, FixedM, 64>(lanes, count, M, 64, spec->twiddles);
  } else {
    for (int L = 16; L < M; L *= 4) RowLanesRadix4Pass<Inverse>(lanes, count, M, L, spec->twiddles);
  }
  const bool scaled = Direction<Inverse>::scaled(spec);
  const bool inPass = scaled && spec->scale != 1.0 && spec->scale != 0.0;
  if constexpr (FixedM != 0) {
    if (!Inverse && broadcast != nullptr) {
      if (inPass)
        RowLanesLastPassBroadcast<2>(lanes, count, broadcast, &spec->scale);
      else
        RowLanesLastPassBroadcast<1>(lanes, count, broadcast, nullptr);
    } else if (inPass) {
      RowLanesLastPass<Inverse, FixedM, 2>(lanes, count, M, spec->twiddles, &spec->scale);
    } else {
      RowLanesLastPass<Inverse, FixedM, 1>(lanes, count, M, spec->twiddles, nullptr);
    }
  } else {
    RowLanesLastPass<Inverse>(lanes, count, M, spec->twiddles, inPass ? &spec->scale : nullptr);
  }
  if (scaled && !inPass) {
    for (int p = 0; p < count; ++p) {
      ScaleLeaf<Inverse>(spec, lanes[p].a, M);
      ScaleLeaf<Inverse>(spec, lanes[p].b, M);
    }
  }
}

// The first step from the natural-order src (RowsGather(m)): row rev(c) takes the inputs c,
// c + R, c + 2R, ...; eight columns a batch: for each k the batch's eight neighbouring points
// kR + c0 .. kR + c0 + 7 (two cache lines) go to its eight rows, held as lane arrays of two
// rows (RowLanes): the first pass is done on the way in, every later pass on split real and
// imaginary parts, with no shuffle until the last pass sorts them into pairs of points.
// pairedOut: the column step writes pairs of points (a flag, so the rows' code stays one copy).
// FixedR: R when known at compile time (0: not), the rows then of 256 points: every row offset
// and group number a constant or read from a table.
template <bool Inverse, int FixedR = 0, bool RunTime = false>
void GatheredStep(const RealFFTSpecF64* spec, const double* src, double* x, int m, uint8_t* work,
                  [[maybe_unused]] bool pairedOut) {
  constexpr int kBatch = 8;
  constexpr int kM = FixedR != 0 ? 256 : 0;
  const int r = FixedR != 0 ? std::countr_zero(static_cast<unsigned>(FixedR)) : SplitOrderF64(m);
  const int rowOrder = FixedR != 0 ? 8 : m - r;
  const int R = 1 << r;
  const int M = 1 << rowOrder;
  // Row rev(c0 + j) = rev(c0) + rev3(j)·R/8 for c0 a multiple of 8: the row of column c0 + j
  // lies kRev3[j]·apart doubles after the batch's first.
  static constexpr int kRev3[kBatch] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int64_t apart = 2 * static_cast<int64_t>(R / kBatch) * M;
  // The forward's rows of 256 points read their last pass's values broadcast.
  const double* const broadcast =
      !Inverse && kM != 0 ? PairedTablesOf(spec).rowsBroadcast : nullptr;
  for (int c0 = 0; c0 < R; c0 += kBatch) {
    double* const first = RowOfColumn(x, c0, r, M);
    const double* line = src + 2 * c0;
    RowLanes rows[kBatch / 2];
    for (int p = 0; p < kBatch / 2; ++p)
      rows[p] = {first + kRev3[2 * p] * apart, first + kRev3[2 * p + 1] * apart};
    // Group g = rev(k) (k < M/4) of the first pass holds the inputs k, k + M/2, k + M/4,
    // k + 3M/4: four lines of the source.
    const int64_t quarter = 2 * static_cast<int64_t>(R) * (M / 4);  // doubles
    for (int k = 0; k < M / 4; ++k, line += 2 * R) {
      // Rows of 256 points: the group numbers are 4·rev_6(k), k < 64.
      const int g = kM != 0 ? 4 * kReversedHigh<6>[k]
                            : static_cast<int>(ReverseBits(static_cast<uint32_t>(k), rowOrder));
      const double* in[4] = {line, line + 2 * quarter, line + quarter, line + 3 * quarter};
#pragma GCC unroll 4
      for (int p = 0; p < kBatch / 2; ++p) {
        Pair a[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
          a[i] = fft64::AsPair(fft64::Ld(in[i], 2 * p), fft64::Ld(in[i], 2 * p + 1));
        fft64::Radix4Pair<Inverse>(a[0], a[1], a[2], a[3]);
        // g is a multiple of 4: elements g and g + 2 lie in row a, g + 1 and g + 3 in row b
        // (RowLanes::at without its choice made at run time).
        fft64::StPair(rows[p].a, g, a[0]);
        fft64::StPair(rows[p].b, g, a[1]);
        fft64::StPair(rows[p].a, g + 2, a[2]);
        fft64::StPair(rows[p].b, g + 2, a[3]);
      }
    }
    RowLanesLaterPasses<Inverse, kM>(spec, rows, kBatch / 2, M, broadcast);
  }
  if constexpr (!Inverse) {  // only the forward's results go on to a paired recombination
    if (pairedOut) {
      Columns<false, 0, true, true, RunTime>(spec, x, m, work);
      return;
    }
  }
  Columns<Inverse, 0, true, false, RunTime>(spec, x, m, work);
}

// The column step's input: points 4g + k and 4g + k + 1 of row i (k = 0, 2) as a pair, times
// their inter-stage twiddles (PairedTwiddles: from PairedStageTwiddles' copy): element i of lane
// array k / 2 of group g. FixedR, FixedM: R and M when known at compile time (0: not; the members
// hold them either way).
template <bool Inverse, bool PairedRows, bool PairedTwiddles, int FixedR = 0, int FixedM = 0>
struct ColumnInput {
  static constexpr int kFixedR = FixedR;
  const double* x;
  const double* tw;
  int R, M;
  int rows() const { return FixedR != 0 ? FixedR : R; }
  int points() const { return FixedM != 0 ? FixedM : M; }
  // Row i of group g: its points from point(i, g), their twiddles from twiddles(i, g); row i + 1's
  // lie 2M and 8 doubles further.
  const double* point(int i, int g) const {
    return x + 2 * (static_cast<int64_t>(i) * points() + 4 * g);
  }
  const double* twiddles(int i, int g) const {
    return tw + 8 * (static_cast<int64_t>(g) * rows() + i);
  }
  static Pair Turned(const double* src, const double* t, int k) {
    const Pair z = PairedRows ? fft64::LdPair(src, k)
                              : fft64::AsPair(fft64::Ld(src, k), fft64::Ld(src, k + 1));
    const Pair w =
        PairedTwiddles ? fft64::LdPair(t, k) : fft64::PairTwiddle(t + 2 * k, t + 2 * k + 2);
    return fft64::TurnPair<Inverse>(w, z);
  }
  Pair at(int i, int g, int k) const { return Turned(point(i, g), twiddles(i, g), k); }
};

// Points 4g .. 4g + 3 of a row from the two lane arrays' elements: interleaved, or as two pairs
// of points.
template <bool Paired>
inline void ColumnOut(double* dst, const Pair& a, const Pair& b) {
  if constexpr (Paired) {
    fft64::StPair(dst, 0, a);
    fft64::StPair(dst, 2, b);
  } else {
    fft64::StPoints(dst, 0, a);
    fft64::StPoints(dst, 2, b);
  }
}

// Columns of sixteen rows: each group is gathered on its own, the columns' first radix-4 pass
// done on the way in, four rows at a time, walking the rows by pointers. With more rows the
// gather inside the last pass (the rows' lines at hand, Columns) measured faster.
template <bool Inverse, bool PairedOut, class Input>
[[gnu::noinline]] void ColumnsOfSixteen(const Input& in, double* x, double* scratch,
                                        const double* columnFFT) {
  constexpr int R = 16;
  const int M = in.M;
  const int64_t rowStep = 2 * static_cast<int64_t>(M);
  for (int g = 0; g < M / 4; ++g) {
    const double* src = in.point(0, g);
    const double* t = in.twiddles(0, g);
    for (int a = 0; a < R; a += 4, src += 4 * rowStep, t += 32) {
#pragma GCC unroll 2
      for (int k = 0; k < 4; k += 2) {
        Pair v0 = Input::Turned(src, t, k), v1 = Input::Turned(src + rowStep, t + 8, k);
        Pair v2 = Input::Turned(src + 2 * rowStep, t + 16, k);
        Pair v3 = Input::Turned(src + 3 * rowStep, t + 24, k);
        fft64::Radix4Pair<Inverse>(v0, v1, v2, v3);
        double* lanes = scratch + 2 * k * R;
        StLane(lanes, a, v0);
        StLane(lanes, a + 1, v1);
        StLane(lanes, a + 2, v2);
        StLane(lanes, a + 3, v3);
      }
    }
    LaneLastPass<Inverse>(
        scratch, scratch + 4 * R, R, columnFFT, [&](int q, const Pair& a, const Pair& b) {
          ColumnOut<PairedOut>(x + 2 * (static_cast<int64_t>(q) * M + 4 * g), a, b);
        });
  }
}

// The operand orders of the interleaved output's compiled column steps of 32, 64 and 128 rows:
// the last pass's (LaneLastPassPinned's bits) and the gathers' turns (bit 0 element 0, bit 1
// element 2 swapped).
struct PinnedSums {
  uint32_t a0, b0, a, b, gather;
};
constexpr PinnedSums PinnedSumsOf(int rows) {
  if (rows == 32) return {0x01, 0x87, 0x01, 0x87, 0x1};
  if (rows == 64) return {0x0c, 0x87, 0x0c, 0x87, 0x1};
  return {0x03, 0x86, 0x03, 0x86, 0x1};
}

// Columns, four at a time as two lane arrays of two columns each: twiddle into the scratch,
// transform, write back in natural order. The last pass writes each row's results and gathers
// the row's next group at once, while the row's lines are at hand (rows 4 KB apart share
// first-level cache sets, so little of a row stays between the steps).
template <bool Inverse, int Depth, bool PairedOut, class Input>
void ColumnsFrom(const RealFFTSpecF64* spec, const Input& in, double* x, uint8_t* work) {
  const int R = in.rows();
  const int M = in.points();
  double* scratch = reinterpret_cast<double*>(work);
  const double* columnFFT = spec->columnTwiddles[Depth];
  constexpr int kR = Input::kFixedR;
  if constexpr (kR == 0) {
    if (R == 16) {
      ColumnsOfSixteen<Inverse, PairedOut>(in, x, scratch, columnFFT);
      return;
    }
  }
  auto gather = [&](int i, int g) {
    if constexpr (!Inverse && PairedOut && kR != 0) {
      constexpr uint32_t kG = PinnedSumsOf(kR).gather;
      const double* src = in.point(i, g);
      const double* t = in.twiddles(i, g);
      StLane(scratch, i, TurnPinnedAt<(kG & 1) != 0>(fft64::LdPair(t, 0), fft64::LdPair(src, 0)));
      StLane(scratch + 4 * R, i,
             TurnPinnedAt<(kG & 2) != 0>(fft64::LdPair(t, 2), fft64::LdPair(src, 2)));
    } else {
      for (int k = 0; k < 4; k += 2) StLane(scratch + 2 * k * R, i, in.at(i, g, k));
    }
  };
  for (int i = 0; i < R; ++i) gather(i, 0);
  for (int g = 0; g < M / 4; ++g) {
    LaneButterfliesButLast<Inverse, kR>(scratch, R, columnFFT);
    LaneButterfliesButLast<Inverse, kR>(scratch + 4 * R, R, columnFFT);
    const bool next = g + 1 < M / 4;
    if constexpr (!Inverse && PairedOut && kR != 0) {
      constexpr PinnedSums kS = PinnedSumsOf(kR);
      LaneLastPassPinned<kR, kS.a0, kS.b0, kS.a, kS.b>(
          scratch, scratch + 4 * R, columnFFT, [&](int q, const Pair& a, const Pair& b) {
            ColumnOut<PairedOut>(x + 2 * (static_cast<int64_t>(q) * M + 4 * g), a, b);
            if (next) gather(q, g + 1);
          });
    } else {
      LaneLastPass<Inverse, kR>(
          scratch, scratch + 4 * R, R, columnFFT, [&](int q, const Pair& a, const Pair& b) {
            ColumnOut<PairedOut>(x + 2 * (static_cast<int64_t>(q) * M + 4 * g), a, b);
            if (next) gather(q, g + 1);
          });
    }
  }
}

// The step's twiddles chosen once: the paired copy of the record's first step when there is one.
template <bool Inverse, int Depth, bool PairedRows, bool PairedOut, bool RunTime>
void Columns(const RealFFTSpecF64* spec, double* x, int m, uint8_t* work) {
  const int r = SplitOrderF64(m);
  const int R = 1 << r;
  const int M = 1 << (m - r);
  if constexpr (Depth == 0) {
    if (const double* paired = PairedStageTwiddles(spec, m); paired != nullptr) {
      // The record's own first step (real orders 13 to 16, rows of 256 points): each row count
      // compiled on its own, every offset of the column passes and gathers a constant.
      // Sixteen rows have a routine of their own.
      if constexpr (!RunTime) {
        if (M == 256 && R >= 32 && R <= 128) {
          auto fixed = [&]<int kR>() {
            const ColumnInput<Inverse, PairedRows, true, kR, 256> in = {x, paired, R, M};
            ColumnsFrom<Inverse, Depth, PairedOut>(spec, in, x, work);
          };
          if (R == 32)
            fixed.template operator()<32>();
          else if (R == 64)
            fixed.template operator()<64>();
          else
            fixed.template operator()<128>();
          return;
        }
      }
      const ColumnInput<Inverse, PairedRows, true> in = {x, paired, R, M};
      ColumnsFrom<Inverse, Depth, PairedOut>(spec, in, x, work);
      return;
    }
  }
  const ColumnInput<Inverse, PairedRows, false> in = {x, spec->stageTwiddles[Depth], R, M};
  ColumnsFrom<Inverse, Depth, PairedOut>(spec, in, x, work);
}

// BlockedRoad on the bit-reversed order of src, which the blocks' first passes read themselves.
template <bool Inverse>
void BlockedRoadFrom(const RealFFTSpecF64* spec, const double* src, double* dst, int points) {
  if (points == 2 * kLeafPoints && !Direction<Inverse>::scaled(spec)) {
    // Nothing to scale between the blocks' last pass and the join: they run together, on the
    // split copies of the tables when the array is the record's whole transform.
    const RecordSplitTablesF64 split = SplitTablesOfRecordF64(points);
    const RecordSplitTablesF64* own = spec->order == 12 ? &split : nullptr;
    if constexpr (Inverse)
      ComplexFFTInvBlocksJoinedF64(src, dst, points, spec->twiddles, spec->blockTwiddles, own);
    else
      ComplexFFTBlocksJoinedF64(src, dst, points, spec->twiddles, spec->blockTwiddles, own);
    return;
  }
  if constexpr (Inverse)
    ComplexFFTInvBlocksFromF64(src, dst, points, kLeafPoints, spec->twiddles);
  else
    ComplexFFTBlocksFromF64(src, dst, points, kLeafPoints, spec->twiddles);
  for (int b = 0; b < points; b += kLeafPoints) ScaleLeaf<Inverse>(spec, dst + 2 * b, kLeafPoints);
  CombinePasses<Inverse>(dst, points, kLeafPoints, spec->blockTwiddles);
}

// PairedOut (SplitOrderF64(m) != 0): the result left as pairs of points.
template <bool Inverse, bool PairedOut = false, bool RunTime = false>
void LargeTransform(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                    uint8_t* work) {
  const int n = 1 << m;
  if (SplitOrderF64(m) == 0) {
    BlockedRoadFrom<Inverse>(spec, src, dst, n);
    return;
  }
  if (src != dst && RowsGather(m)) {
    // The forward's rows of 256 points (real orders 13 to 16) compiled for each row count.
    if constexpr (!Inverse && !RunTime) {
      const int R = 1 << SplitOrderF64(m);
      if (m - SplitOrderF64(m) == 8 && R >= 16 && R <= 128) {
        if (R == 16)
          GatheredStep<Inverse, 16>(spec, src, dst, m, work, PairedOut);
        else if (R == 32)
          GatheredStep<Inverse, 32>(spec, src, dst, m, work, PairedOut);
        else if (R == 64)
          GatheredStep<Inverse, 64>(spec, src, dst, m, work, PairedOut);
        else
          GatheredStep<Inverse, 128>(spec, src, dst, m, work, PairedOut);
        return;
      }
    }
    GatheredStep<Inverse, 0, RunTime>(spec, src, dst, m, work, PairedOut);
    return;
  }
  if (src == dst)
    BitReverseInPlaceF64(dst, n, spec->bitReversal);
  else
    BitReverseCopyF64(src, dst, n, spec->bitReversal);
  LargeStep<Inverse, 0, PairedOut, RunTime>(spec, dst, m, work);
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

bool RealFFTForwardLargePairedF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                                  uint8_t* work) {
  const double* split = PairedTablesOf(spec).forward;
  if (split == nullptr || m != spec->order - 1) return false;
  // The column step's results stay as pairs of points, which the recombination loads as they lie.
  LargeTransform<false, true>(spec, src, dst, m, work);
  if (m == 12)
    RealFFTForwardRecombinePairedF64(dst, 1 << m, split);
  else
    RealFFTForwardRecombinePairedAsPointsF64(dst, 1 << m, split);
  return true;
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

void RealFFTInverseLargeFromF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                                uint8_t* work) {
  const int n = 1 << m;
  const RecordSplitTablesF64 split =
      m == spec->order - 1 ? SplitTablesOfRecordF64(n) : RecordSplitTablesF64{};
  if (split.join != nullptr && src != dst && !Direction<true>::scaled(spec)) {
    // The two joined blocks (BlockedRoadFrom) from a source apart: each block gathers from its
    // half of the recombination, as the middle orders do (3 % faster than recombining into
    // bit-reversed order in dst, where the blocks' first passes read in place).
    RealFFTInverseJoinedFromF64(src, dst, n, spec->recombineInverse, spec->twiddles, split);
    return;
  }
  // The record's table as pairs: order 12's split copy, or the paired copy of orders 13-16.
  const double* pairs = split.inverse;
  if (pairs == nullptr && m == spec->order - 1) pairs = PairedTablesOf(spec).inverse;
  if (pairs != nullptr && src != dst && SplitOrderF64(m) != 0) {
    // The recombination stores every point at its bit-reversed place: no reversal pass over the
    // array after it. (At 2^12 and 2^13 points this measured faster than recombining a batch of
    // columns into their rows with the rows' first passes, and from 2^14 points on the reversal
    // pass it saves was the fused form's reason to stop.)
    RealFFTInverseRecombineReversedF64(src, dst, n, spec->recombineInverse, pairs);
    LargeStep<true, 0>(spec, dst, m, work);
    return;
  }
  if (pairs != nullptr)
    RealFFTInverseRecombineSplitF64(src, dst, n, spec->recombineInverse, pairs);
  else
    RealFFTInverseRecombineF64(src, dst, n, -1, spec->recombineInverse);
  LargeTransform<true>(spec, dst, dst, m, work);
}

void ComplexFFTLargeRunTimeSizesF64(const RealFFTSpecF64* spec, const double* src, double* dst,
                                    int m, uint8_t* work, bool inverse) {
  if (inverse)
    LargeTransform<true, false, true>(spec, src, dst, m, work);
  else
    LargeTransform<false, false, true>(spec, src, dst, m, work);
}

void ComplexFFTRadix2CombineF64(double* data, int total, int blockLength, const double* table) {
  CombinePasses<true>(data, total, blockLength, table);
}

void PrepareLevel0CopiesF64(const RealFFTSpecF64* spec) {
  PairedTablesOf(spec);
  // The middle orders' split copies and those of order 12's joined blocks (real orders 7 to 12).
  if (spec->order >= 7 && spec->order <= 12) SplitTablesOfRecordF64(1 << (spec->order - 1));
}

}  // namespace vexaperf
