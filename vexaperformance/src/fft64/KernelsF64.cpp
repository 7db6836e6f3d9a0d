#include "fft64/KernelsF64.h"

#include <array>
#include <bit>
#include <type_traits>

#include "fft64/ComplexMathF64.h"
#include "fft64/PointSseF64.h"
#include "fftrecord/ReverseBits.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {

using fft64::Cx;
using fft64::Ld;
using fft64::LdPair;
using fft64::MulV;
using fft64::NegHi;
using fft64::NegLo;
using fft64::Pair;
using fft64::PairTwiddle;
using fft64::Radix4Pair;
using fft64::St;
using fft64::StPair;
using fft64::StPoints;
using fft64::Swap;
using fft64::TurnPair;
using fft64::V;

// Lane 0 to point j, lane 1 to point j - 1.
inline void StPointsDown(double* p, int j, const Pair& v) {
  St(p, j, _mm_unpacklo_pd(v.re, v.im));
  St(p, j - 1, _mm_unpackhi_pd(v.re, v.im));
}

// Lane 0 from z (the point that takes no product), lane 1 from turned.
inline Pair KeepFirst(const Pair& turned, const Pair& z) {
  return {_mm_move_sd(turned.re, z.re), _mm_move_sd(turned.im, z.im)};
}

inline void CopyPoint(const double* src, int from, double* dst, int to) {
  _mm_storeu_pd(dst + 2 * to, _mm_loadu_pd(src + 2 * from));
}

#include "fft64/InverseRecombineScalarF64.inc"

inline int Log2(int n) { return 31 - __builtin_clz(static_cast<unsigned>(n)); }

// The separator ends the pairs: the first pair whose first entry names point 0.
inline int PairCount(const int32_t* table) {
  int k = 0;
  while (table[2 * k] / 2 > 0) ++k;
  return k;
}

template <bool Inverse>
inline void Radix4(double* blk, int i0, int i1, int i2, int i3, V a0, V a1, V a2, V a3) {
  const V s01 = _mm_add_pd(a0, a1), d01 = _mm_sub_pd(a0, a1);
  const V s23 = _mm_add_pd(a2, a3), d23 = _mm_sub_pd(a2, a3);
  St(blk, i0, _mm_add_pd(s01, s23));
  St(blk, i2, _mm_sub_pd(s01, s23));
  V minusI, plusI;
  fft64::PlusMinusIV(d01, d23, minusI, plusI);
  St(blk, i1, Inverse ? plusI : minusI);
  St(blk, i3, Inverse ? minusI : plusI);
}

template <bool Inverse>
void FirstPass(double* x, int n) {
  for (int g = 0; g < n; g += 4)
    Radix4<Inverse>(x, g, g + 1, g + 2, g + 3, Ld(x, g), Ld(x, g + 1), Ld(x, g + 2), Ld(x, g + 3));
}

// A radix-4 pass of block length L: the sub-transforms at offsets 0, Q, 2Q, 3Q hold the inputs of
// residues 0, 2, 1, 3 and take the twiddles 1, w^2j, w^j, w^3j.
// A twiddle ready for one multiplication: (wr, wr) and the imaginary part with the sign of its
// product, (-wi, wi) for w·z, (wi, -wi) for conj(w)·z. wr·z + that·swap(z) gives the same lanes
// as MulV / MulConjV: negating a factor negates its product exactly.
struct Twiddle {
  V re, im;
};
template <bool Inverse>
inline Twiddle MakeTwiddle(const double* t) {
  const V w = _mm_loadu_pd(t);
  return {_mm_unpacklo_pd(w, w), _mm_xor_pd(_mm_unpackhi_pd(w, w), Inverse ? NegHi() : NegLo())};
}
inline V Turn(const Twiddle& w, V z) {
  return _mm_add_pd(_mm_mul_pd(w.re, z), _mm_mul_pd(w.im, Swap(z)));
}

// From the second radix-4 pass to the last one the array is kept as pairs (PointSseF64.h): two
// butterflies then run side by side without a shuffle.
// The butterfly of a pass after the second on point pairs: a1..a3 come in untwiddled and take
// w2, w1, w3 (lane 0 none when First: j = 0 takes no products), then all four leave as the
// pass's outputs.
template <bool Inverse, bool First>
inline void TwiddledRadix4Pair(Pair& a0, Pair& a1, Pair& a2, Pair& a3, const Pair& w1,
                               const Pair& w2, const Pair& w3) {
  const Pair z1 = a1, z2 = a2, z3 = a3;
  a1 = TurnPair<Inverse>(w2, z1);
  a2 = TurnPair<Inverse>(w1, z2);
  a3 = TurnPair<Inverse>(w3, z3);
  if constexpr (First) {
    a1 = KeepFirst(a1, z1);
    a2 = KeepFirst(a2, z2);
    a3 = KeepFirst(a3, z3);
  }
  Radix4Pair<Inverse>(a0, a1, a2, a3);
}

// Points j and j + 1 of every block of a middle pass (length L = 4Q), twiddle pairs w = (w^j,
// w^2j, w^3j) of both points. First: j = 0, whose point 0 takes no products. It has a loop of its
// own: with the test in the common loop the compiler kept every input alive past its product for
// the lane fix-up and spilled the twiddles.
template <bool Inverse, bool First>
inline void Radix4Column(double* x, int n, int L, int j, const Pair* w) {
  const int Q = L / 4;
  for (int b = j; b < n; b += L) {
    double* blk = x + 2 * b;
    Pair a0 = LdPair(blk, 0), a1 = LdPair(blk, Q), a2 = LdPair(blk, 2 * Q), a3 = LdPair(blk, 3 * Q);
    TwiddledRadix4Pair<Inverse, First>(a0, a1, a2, a3, w[0], w[1], w[2]);
    StPair(blk, 0, a0);
    StPair(blk, Q, a1);
    StPair(blk, 2 * Q, a2);
    StPair(blk, 3 * Q, a3);
  }
}

// One radix-4 pass of block length L >= 32 on the paired array, not the last one. Point pair
// (j, j + 1) of every block is done before the next pair.
// Fixed: the pass of L = FixedL on FixedN points, both known at compile time (0: not).
template <bool Inverse, int FixedN = 0, int FixedL = 0>
void Radix4PassPairs(double* x, int n, int L, const double* twiddles) {
  if constexpr (FixedN != 0) n = FixedN, L = FixedL;
  const int Q = L / 4;
  const int stride = n / L;
  for (int j = 0; j < Q; j += 2) {
    const double* t0 = twiddles + 6 * j * stride;
    const double* t1 = t0 + 6 * stride;
    const Pair tw[3] = {PairTwiddle(t0, t1), PairTwiddle(t0 + 2, t1 + 2),
                        PairTwiddle(t0 + 4, t1 + 4)};
    if (j == 0)
      Radix4Column<Inverse, true>(x, n, L, j, tw);
    else
      Radix4Column<Inverse, false>(x, n, L, j, tw);
  }
}

// The twiddle pairs of points j and j + 1 of the last pass: from the table's entries j and j + 1
// (t at entry j), or Split: from their 12 doubles already split (SplitTables' layout).
template <bool Split>
inline void LastTwiddles(const double* t, Pair& w1, Pair& w2, Pair& w3) {
  if constexpr (Split) {
    w1 = {_mm_load_pd(t), _mm_load_pd(t + 2)};
    w2 = {_mm_load_pd(t + 4), _mm_load_pd(t + 6)};
    w3 = {_mm_load_pd(t + 8), _mm_load_pd(t + 10)};
  } else {
    w1 = PairTwiddle(t, t + 6), w2 = PairTwiddle(t + 2, t + 8), w3 = PairTwiddle(t + 4, t + 10);
  }
}

// Points j and j + 1 of the last pass (L = n, one block), written interleaved, or PairedOut: as
// a pair; First as above. p points at point j, the quarters are q doubles apart, t at the
// twiddles of j (LastTwiddles).
template <bool Inverse, bool First, bool Split, bool PairedOut>
inline void Radix4LastColumn(double* p, int64_t q, const double* t) {
  Pair a0 = LdPair(p, 0), a1 = LdPair(p + q, 0), a2 = LdPair(p + 2 * q, 0);
  Pair a3 = LdPair(p + 3 * q, 0);
  Pair w1, w2, w3;
  LastTwiddles<Split>(t, w1, w2, w3);
  if constexpr (Inverse && Split) {
    // The inverse's split last pass: each twiddle loaded once and held in a register. Otherwise
    // GCC reads each one again as the operand of both its products, and the loads bind the pass.
    asm("" : "+x"(w1.re), "+x"(w1.im), "+x"(w2.re), "+x"(w2.im), "+x"(w3.re), "+x"(w3.im));
  }
  TwiddledRadix4Pair<Inverse, First>(a0, a1, a2, a3, w1, w2, w3);
  if constexpr (PairedOut) {
    StPair(p, 0, a0);
    StPair(p + q, 0, a1);
    StPair(p + 2 * q, 0, a2);
    StPair(p + 3 * q, 0, a3);
  } else {
    StPoints(p, 0, a0);
    StPoints(p + q, 0, a1);
    StPoints(p + 2 * q, 0, a2);
    StPoints(p + 3 * q, 0, a3);
  }
}

// twiddles: the table of n points, or Split: its last-pass entries split (SplitTables).
// Both hold 12 doubles a column pair.
template <bool Inverse, bool Split = false, bool PairedOut = false>
void Radix4LastPass(double* x, int n, const double* twiddles) {
  const int64_t q = n / 2;  // doubles a quarter
  Radix4LastColumn<Inverse, true, Split, PairedOut>(x, q, twiddles);
  const double* t = twiddles + 12;
  for (double* p = x + 4; p < x + q; p += 4, t += 12)
    Radix4LastColumn<Inverse, false, Split, PairedOut>(p, q, t);
}

// The radix-4 butterfly on registers: outputs replace their inputs' slots, as Radix4 stores them.
template <bool Inverse>
inline void Radix4InRegisters(V& a0, V& a1, V& a2, V& a3) {
  const V s01 = _mm_add_pd(a0, a1), d01 = _mm_sub_pd(a0, a1);
  const V s23 = _mm_add_pd(a2, a3), d23 = _mm_sub_pd(a2, a3);
  a0 = _mm_add_pd(s01, s23);
  a2 = _mm_sub_pd(s01, s23);
  V minusI, plusI;
  fft64::PlusMinusIV(d01, d23, minusI, plusI);
  a1 = Inverse ? plusI : minusI;
  a3 = Inverse ? minusI : plusI;
}

// Points i and i + 1 of a block in registers, written interleaved or as a pair.
template <bool Paired>
inline void StoreBlock(double* blk, const V* p, int count) {
#pragma GCC unroll 16
  for (int i = 0; i < count; i += 2) {
    if constexpr (Paired) {
      StPair(blk, i, fft64::AsPair(p[i], p[i + 1]));
    } else {
      St(blk, i, p[i]);
      St(blk, i + 1, p[i + 1]);
    }
  }
}

// Point i of block b of the bit-reversed array: src[rev(b) + rev(i)·n/B] for blocks of B points,
// rev(b) the reversal of the block number over log2(n/B) bits.
struct Gather {
  const double* src;
  int step;  // n/B points
};

// The B points (8 or 16) of the block at point b into p; rev: the reversal of its number. Step:
// g.step when known at compile time (0: not), every load then addressing its point from the base
// with a constant offset rather than through a running pointer (14 additions a 16-point block).
template <int B, bool Gathered, int Step = 0>
inline void LoadBlock(V* p, const double* x, int b, uint32_t rev, const Gather& g) {
  constexpr int kBits = B == 16 ? 4 : 3;
  if constexpr (Gathered) {
    const double* base = g.src + 2 * rev;
    // The base as a pointer of its own: each load is then one instruction (base + offset), where
    // GCC otherwise folds the source into every offset with an extra lea.
    asm("" : "+r"(base));
    const int step = Step != 0 ? Step : g.step;
#pragma GCC unroll 16
    for (int i = 0; i < B; ++i) p[i] = Ld(base, static_cast<int>(ReverseBits(i, kBits)) * step);
  } else {
#pragma GCC unroll 16
    for (int i = 0; i < B; ++i) p[i] = Ld(x, b + i);
  }
}

// The order in which the first passes visit their blocks of B points, and where each goes:
// body(b, out, rev) computes the block at point b into out, rev the reversal of its number b/B
// over log2(n/B) bits, which the walks follow without reversing every number.
// InOrder: block after block, each written where it stands. From number q - 1 to q the bits 0 to
// ctz(q) flip, and so do the top ctz(q) + 1 bits of the reversal.
// Reversed: whether the body reads rev (else the plain loop: without it, GCC lays that loop out
// better).
struct InOrder {
  template <int B, bool Reversed, class Body>
  static void Run(double* x, int n, Body&& body) {
    if constexpr (!Reversed) {
      for (int b = 0; b < n; b += B) body(b, x + 2 * b, 0u);
      return;
    }
    const int count = n / B, bits = Log2(count);
    uint32_t rev = 0;
    for (int q = 0;;) {
      body(B * q, x + 2 * B * q, rev);
      if (++q == count) break;
      const uint32_t flip = static_cast<uint32_t>(q ^ (q - 1));  // below 2^bits
      rev ^= flip << (bits - 1 - Log2(static_cast<int>(flip)));  // bsr, baseline (not tzcnt)
    }
  }
};
// GroupsInPlace: x holds natural order and the blocks gather their bit-reversed points from x
// itself. An index splits into log2(B) high bits, `mid` middle bits and log2(B) low bits; the B
// blocks with middle bits M read exactly the points that the blocks with middle bits rev(M)
// overwrite. So the group of M goes to a buffer, the group of rev(M) is then computed in place,
// and the buffer is copied to its place (M = rev(M): buffer, then copy). The number (hi, M)
// reverses to (rev(M), rev(hi)).
// The reversals of hi are read from a table (kReversedHigh): computed, they cost a block a dozen
// instructions.
struct GroupsInPlace {
  template <int B, bool /*Reversed*/, class Body>
  static void Run(double* x, int n, Body&& body) {
    constexpr int kBits = B == 16 ? 4 : 3;
    const int mid = Log2(n) - 2 * kBits;
    alignas(16) double buffer[2 * B * B];
    for (uint32_t M = 0; M < (1u << mid); ++M) {
      const uint32_t partner = ReverseBits(M, mid);
      if (partner < M) continue;
      for (int hi = 0; hi < B; ++hi)
        body(B * static_cast<int>((hi << mid) | M), buffer + 2 * B * hi,
             (partner << kBits) | kReversedHigh<kBits>[hi]);
      if (partner != M) {
        for (int hi = 0; hi < B; ++hi) {
          const int b = B * static_cast<int>((hi << mid) | partner);
          body(b, x + 2 * b, (M << kBits) | kReversedHigh<kBits>[hi]);
        }
      }
      CopyGroup<B>(buffer, x, M, mid);
    }
  }
  // The buffered group M to its place.
  template <int B>
  static void CopyGroup(const double* buffer, double* x, uint32_t M, int mid) {
    for (int hi = 0; hi < B; ++hi) {
      const int b = B * static_cast<int>((hi << mid) | M);
      for (int i = 0; i < 2 * B; i += 2)
        _mm_storeu_pd(x + 2 * b + i, _mm_load_pd(buffer + 2 * B * hi + i));
    }
  }
};
// InOrder for Count blocks known when compiled: the reversals read from a table (following the
// flipped bits costs a block about eight instructions).
template <int Count>
struct InOrderFixed {
  template <int B, bool /*Reversed*/, class Body>
  static void Run(double* x, int /*n*/, Body&& body) {
    constexpr int kBits = std::countr_zero(static_cast<unsigned>(Count));
    for (int q = 0; q < Count; ++q) body(B * q, x + 2 * B * q, uint32_t{kReversedHigh<kBits>[q]});
  }
};
// FirstPass then the first radix-4 pass (L = 16), one 16-point block at a time in registers;
// Gathered: the block comes from the natural-order source g.src. twiddles is the table of
// tablePoints (0: n) points, n a multiple of it when blocks of that size are transformed apart.
template <bool Inverse, bool Paired, bool Gathered = false, class Walk = InOrder, int Step = 0>
void FirstTwoPasses16(double* x, int n, const double* twiddles, Gather g = {},
                      int tablePoints = 0) {
  const int stride = (tablePoints != 0 ? tablePoints : n) / 16;
  Twiddle w[4][3];
  for (int j = 1; j < 4; ++j)
    for (int k = 0; k < 3; ++k) w[j][k] = MakeTwiddle<Inverse>(twiddles + 6 * j * stride + 2 * k);
  Walk::template Run<16, Gathered>(x, n, [&](int b, double* blk, uint32_t rev) {
    V p[16];
    LoadBlock<16, Gathered, Step>(p, x, b, rev, g);
#pragma GCC unroll 16
    for (int i = 0; i < 16; i += 4) Radix4InRegisters<Inverse>(p[i], p[i + 1], p[i + 2], p[i + 3]);
    Radix4InRegisters<Inverse>(p[0], p[4], p[8], p[12]);
#pragma GCC unroll 16
    for (int j = 1; j < 4; ++j) {
      V a1 = Turn(w[j][1], p[4 + j]), a2 = Turn(w[j][0], p[8 + j]), a3 = Turn(w[j][2], p[12 + j]);
      Radix4InRegisters<Inverse>(p[j], a1, a2, a3);
      p[4 + j] = a1;
      p[8 + j] = a2;
      p[12 + j] = a3;
      // The forward stores columns 0 and 1 before it computes 2 and 3: fewer points live, fewer
      // spills (2 % fewer instructions in it).
      if (!Inverse && j % 2 == 1) {
#pragma GCC unroll 4
        for (int k = 0; k < 16; k += 4) StoreBlock<Paired>(blk + 2 * (k + j - 1), p + k + j - 1, 2);
      }
    }
    if constexpr (Inverse) StoreBlock<Paired>(blk, p, 16);
  });
}

// FirstPass then Radix2Pass8, one 8-point block at a time in registers; Gathered: the block is
// gathered from the natural-order source; tablePoints as above.
template <bool Inverse, bool Paired, bool Gathered = false, class Walk = InOrder, int Step = 0>
void FirstTwoPasses8(double* x, int n, const double* twiddles, Gather g = {}, int tablePoints = 0) {
  const int eighth = (tablePoints != 0 ? tablePoints : n) / 8;
  const double c = twiddles[6 * eighth];
  const double s = twiddles[6 * eighth + 1];
  const V c1r = _mm_set1_pd(c), c1i = _mm_set1_pd(Inverse ? c : -c);
  const V c3r = _mm_set1_pd(s), c3i = _mm_set1_pd(Inverse ? -s : s);
  Walk::template Run<8, Gathered>(x, n, [&](int b, double* blk, uint32_t rev) {
    V p[8];
    LoadBlock<8, Gathered, Step>(p, x, b, rev, g);
    Radix4InRegisters<Inverse>(p[0], p[1], p[2], p[3]);
    Radix4InRegisters<Inverse>(p[4], p[5], p[6], p[7]);
    const V v[4] = {p[4], MulV(c1r, c1i, p[5]),
                    _mm_xor_pd(Swap(p[6]), Inverse ? NegLo() : NegHi()),  // ±i·z
                    MulV(c3r, c3i, p[7])};
    V y[8];
#pragma GCC unroll 16
    for (int j = 0; j < 4; ++j) {
      y[j] = _mm_add_pd(p[j], v[j]);
      y[4 + j] = _mm_sub_pd(p[j], v[j]);
    }
    StoreBlock<Paired>(blk, y, 8);
  });
}

// The radix-4 passes from block length L on, on the paired array; the last one writes
// interleaved points again (PairedOut: pairs), its twiddles from lastSplit when given
// (SplitTables). NoLast: the last pass is left to the caller.
template <bool Inverse, bool PairedOut = false, bool NoLast = false>
void LaterPasses(double* x, int n, int L, const double* twiddles, const double* lastSplit) {
  for (; L < n; L *= 4) Radix4PassPairs<Inverse>(x, n, L, twiddles);
  if constexpr (NoLast) return;
  if (lastSplit != nullptr)
    Radix4LastPass<Inverse, true, PairedOut>(x, n, lastSplit);
  else
    Radix4LastPass<Inverse, false, PairedOut>(x, n, twiddles);
}

// The passes after the first two run on pairs; the last one writes interleaved points again.
// With src (n > 16), x receives the bit-reversed order of src on the way into the first passes;
// src = x: x holds natural order and is reversed in place on the way (n >= 128, n >= 256 when
// log2(n) is even). MaySplit: lastSplit is read, the last pass's twiddles split (n > 16) or none
// (without, the plain routes keep their code). PairedOut (n > 16): the last pass leaves pairs.
// NoLast (n > 16): the passes but the last, which the caller runs.
template <bool Inverse, bool PairedOut = false, bool MaySplit = false, bool NoLast = false>
void Butterflies(double* x, int n, const double* twiddles, const double* src = nullptr,
                 const double* lastSplit = nullptr) {
  if (n < 4) return;
  if (n == 4) {
    FirstPass<Inverse>(x, n);
    return;
  }
  const bool odd = Log2(n) % 2 == 1;
  if (n <= 16) {
    if (odd)
      FirstTwoPasses8<Inverse, false>(x, n, twiddles);
    else
      FirstTwoPasses16<Inverse, false>(x, n, twiddles);
    return;
  }
  int L = odd ? 32 : 64;
  if (src == x && odd)
    FirstTwoPasses8<Inverse, true, true, GroupsInPlace>(x, n, twiddles, {x, n / 8});
  else if (src == x)
    FirstTwoPasses16<Inverse, true, true, GroupsInPlace>(x, n, twiddles, {x, n / 16});
  else if (src != nullptr && odd)
    FirstTwoPasses8<Inverse, true, true>(x, n, twiddles, {src, n / 8});
  else if (src != nullptr)
    FirstTwoPasses16<Inverse, true, true>(x, n, twiddles, {src, n / 16});
  else if (odd)
    FirstTwoPasses8<Inverse, true>(x, n, twiddles);
  else
    FirstTwoPasses16<Inverse, true>(x, n, twiddles);
  LaterPasses<Inverse, PairedOut, NoLast>(x, n, L, twiddles, MaySplit ? lastSplit : nullptr);
}

// The radix-4 passes from L on but the last (L = N) of the forward (Inverse: of the inverse), N
// and L known at compile time: the blocks' loop with constant offsets and count. Flattened:
// inlined by the compiler's own choice, these copies used up the file's growth limit and left the
// butterflies of order 12's edge columns out of line.
template <int N, int L, bool Inverse = false>
[[gnu::flatten]] void MiddlePassesFixed(double* x, const double* twiddles) {
  if constexpr (L < N) {
    Radix4PassPairs<Inverse, N, L>(x, N, L, twiddles);
    MiddlePassesFixed<N, 4 * L, Inverse>(x, twiddles);
  }
}

// Butterflies<true, false, true> from src for N points known when compiled: the first passes
// gather with constant offsets (Step) and walk their blocks by a table (InOrderFixed), the middle
// passes with constant block lengths.
template <int N>
void InvButterfliesFixedFrom(const double* src, double* x, const double* twiddles,
                             const double* lastSplit) {
  constexpr bool kOdd = std::countr_zero(static_cast<unsigned>(N)) % 2 == 1;
  constexpr int kBlock = kOdd ? 8 : 16;
  constexpr int kStep = N / kBlock;
  using Walk = InOrderFixed<kStep>;
  if constexpr (kOdd)
    FirstTwoPasses8<true, true, true, Walk, kStep>(x, N, twiddles, {src, kStep});
  else
    FirstTwoPasses16<true, true, true, Walk, kStep>(x, N, twiddles, {src, kStep});
  MiddlePassesFixed<N, kOdd ? 32 : 64, true>(x, twiddles);
  if (lastSplit != nullptr)
    Radix4LastPass<true, true>(x, N, lastSplit);
  else
    Radix4LastPass<true, false>(x, N, twiddles);
}

// Butterflies<false, true, true> from src for N points known when compiled: the first passes
// gather with constant offsets and walk their blocks by a table, the middle passes with constant
// block lengths. Flattened: else the last pass leaves the in-place road's frame as a call.
template <int N>
[[gnu::flatten]] void PairedButterfliesFixedFrom(const double* src, double* x,
                                                 const double* twiddles, const double* lastSplit) {
  constexpr bool kOdd = std::countr_zero(static_cast<unsigned>(N)) % 2 == 1;
  constexpr int kBlock = kOdd ? 8 : 16;
  constexpr int kStep = N / kBlock;
  using Walk = InOrderFixed<kStep>;
  if constexpr (kOdd)
    FirstTwoPasses8<false, true, true, Walk, kStep>(x, N, twiddles, {src, kStep});
  else
    FirstTwoPasses16<false, true, true, Walk, kStep>(x, N, twiddles, {src, kStep});
  MiddlePassesFixed<N, kOdd ? 32 : 64>(x, twiddles);
  if (lastSplit != nullptr)
    Radix4LastPass<false, true, true>(x, N, lastSplit);
  else
    Radix4LastPass<false, false, true>(x, N, twiddles);
}

// The first passes of every block of `block` points over the whole bit-reversed order of src
// (src may be x: gathered in place, n >= 256), then each block's passes but the last.
// N: n when known at compile time (0: not), the gather's step then a constant and the blocks
// walked by a table; the forward's blocks are then the two halves.
template <bool Inverse, int N = 0>
void BlocksFirstPasses(const double* src, double* x, int n, int block, const double* twiddles) {
  using Walk8 = std::conditional_t<N != 0, InOrderFixed<N / 8>, InOrder>;
  using Walk16 = std::conditional_t<N != 0, InOrderFixed<N / 16>, InOrder>;
  const bool odd = Log2(block) % 2 == 1;
  if (src == x && odd)
    FirstTwoPasses8<Inverse, true, true, GroupsInPlace>(x, n, twiddles, {x, n / 8}, block);
  else if (src == x)
    FirstTwoPasses16<Inverse, true, true, GroupsInPlace>(x, n, twiddles, {x, n / 16}, block);
  else if (odd)
    FirstTwoPasses8<Inverse, true, true, Walk8, N / 8>(x, n, twiddles, {src, n / 8}, block);
  else
    FirstTwoPasses16<Inverse, true, true, Walk16, N / 16>(x, n, twiddles, {src, n / 16}, block);
  constexpr int kHalf = N / 2, kFirstL = std::countr_zero(unsigned{kHalf}) % 2 == 1 ? 32 : 64;
  for (int b = 0; b < n; b += block) {
    if constexpr (!Inverse && N != 0)
      MiddlePassesFixed<kHalf, kFirstL>(x + 2 * b, twiddles);
    else
      for (int L = odd ? 32 : 64; L < block; L *= 4)
        Radix4PassPairs<Inverse>(x + 2 * b, block, L, twiddles);
  }
}

template <bool Inverse>
void BlocksFrom(const double* src, double* x, int n, int block, const double* twiddles) {
  BlocksFirstPasses<Inverse>(src, x, n, block, twiddles);
  for (int b = 0; b < n; b += block) Radix4LastPass<Inverse>(x + 2 * b, block, twiddles);
}

// The last radix-4 pass of the two blocks of L points at x and y = x + 2L, and the radix-2 pass
// that joins them into one transform of 2L points (ComplexFFTCombinePassesF64's values: point t
// of the second block turned by join[t] for t < L/2, by join[t - L/2] and then ∓i beyond), one
// column pair of both blocks at a time, in registers. Split: twiddles is the blocks' table split
// for the last pass (LastTwiddles), join the join's entries p and p + 1 (p even) as pairs.
// PairedOut: the points leave as pairs.
template <bool Inverse, bool Split = false, bool PairedOut = false>
void LastPassJoined(double* x, int L, const double* twiddles, const double* join) {
  const int Q = L / 4;
  const int64_t q = 2 * Q;  // doubles a quarter
  double* y = x + 2 * L;
  const V sign = _mm_set1_pd(-0.0);
  for (int j = 0; j < Q; j += 2) {
    Pair w1, w2, w3;
    LastTwiddles<Split>(twiddles + 6 * j, w1, w2, w3);
    Pair a[4], b[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      a[k] = LdPair(x + 2 * j + k * q, 0);
      b[k] = LdPair(y + 2 * j + k * q, 0);
    }
    if (j == 0) {
      TwiddledRadix4Pair<Inverse, true>(a[0], a[1], a[2], a[3], w1, w2, w3);
      TwiddledRadix4Pair<Inverse, true>(b[0], b[1], b[2], b[3], w1, w2, w3);
    } else {
      TwiddledRadix4Pair<Inverse, false>(a[0], a[1], a[2], a[3], w1, w2, w3);
      TwiddledRadix4Pair<Inverse, false>(b[0], b[1], b[2], b[3], w1, w2, w3);
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const int p = j + k * Q;  // the first of the two points
      const int entry = k < 2 ? p : p - 2 * Q;
      const Pair w =
          Split ? LdPair(join, entry) : PairTwiddle(join + 2 * entry, join + 2 * entry + 2);
      Pair v = TurnPair<Inverse>(w, b[k]);
      // A further quarter turn: -i forward (im, -re), +i inverse (-im, re).
      if (k >= 2)
        v = Inverse ? Pair{_mm_xor_pd(v.im, sign), v.re} : Pair{v.im, _mm_xor_pd(v.re, sign)};
      const Pair sum = {_mm_add_pd(a[k].re, v.re), _mm_add_pd(a[k].im, v.im)};
      const Pair difference = {_mm_sub_pd(a[k].re, v.re), _mm_sub_pd(a[k].im, v.im)};
      if constexpr (PairedOut) {
        StPair(x, p, sum);
        StPair(y, p, difference);
      } else {
        StPoints(x, p, sum);
        StPoints(y, p, difference);
      }
    }
  }
}

// split: null, or the split tables of the record whose tables twiddles and join are (lastPass,
// join of SplitTablesOfRecordF64(n)).
template <bool Inverse, bool PairedOut = false>
void BlocksJoined(const double* src, double* x, int n, const double* twiddles, const double* join,
                  const RecordSplitTablesF64* split) {
  BlocksFirstPasses<Inverse>(src, x, n, n / 2, twiddles);
  if (split != nullptr)
    LastPassJoined<Inverse, true, PairedOut>(x, n / 2, split->lastPass, split->join);
  else
    LastPassJoined<Inverse, false, PairedOut>(x, n / 2, twiddles, join);
}

}  // namespace

__attribute__((noinline)) void BitReverseTilesF64(const double* src, double* dst, int n) {
  // An index splits into 2 high bits, k middle bits and 2 low bits: the 16 points of tile `mid`
  // (rows n/4 points apart) fill tile rev_k(mid) of the output, source row hi, point lo going to
  // row rev2(lo), point rev2(hi). In place, tiles go in pairs with their reverses, both read
  // before either is written. Each cache line read or written belongs to one tile.
  static constexpr int kRev2[4] = {0, 2, 1, 3};
  const int k = Log2(n) - 4;
  const int64_t stride = n / 2;  // doubles a row
  auto load = [stride](const double* s, __m128d* t) {
#pragma GCC unroll 4
    for (int hi = 0; hi < 4; ++hi)
#pragma GCC unroll 4
      for (int lo = 0; lo < 4; ++lo)
        t[4 * kRev2[lo] + kRev2[hi]] = _mm_loadu_pd(s + hi * stride + 2 * lo);
  };
  for (uint32_t mid = 0; mid < (1u << k); ++mid) {
    const uint32_t rm = ReverseBits(mid, k);
    if (src == dst && rm < mid) continue;
    __m128d a[16], b[16];
    load(src + 8 * int64_t(mid), a);
    if (src == dst && rm != mid) {
      load(src + 8 * int64_t(rm), b);
      StoreTileRows<4>(dst + 8 * int64_t(mid), stride, b);
    }
    StoreTileRows<4>(dst + 8 * int64_t(rm), stride, a);
  }
}

void BitReverseCopyF64(const double* src, double* dst, int n, const int32_t* table) {
  if (n >= 1024) {
    BitReverseTilesF64(src, dst, n);
    return;
  }
  if (n < 8) {
    CopyPoint(src, 0, dst, 0);
    CopyPoint(src, n - 1, dst, n - 1);
    if (n > 2) {
      CopyPoint(src, 1, dst, 2);
      CopyPoint(src, 2, dst, 1);
    }
    return;
  }
  const int h = n / 2;
  const int pairs = PairCount(table);
  for (int k = 0; k < pairs; ++k) {
    const int i = table[2 * k] / 2, j = table[2 * k + 1] / 2;
    CopyPoint(src, i, dst, j);
    CopyPoint(src, h + i, dst, j + 1);
    CopyPoint(src, j, dst, i);
    CopyPoint(src, h + j, dst, i + 1);
    CopyPoint(src, i + 1, dst, h + j);
    CopyPoint(src, h + i + 1, dst, h + j + 1);
    CopyPoint(src, j + 1, dst, h + i);
    CopyPoint(src, h + j + 1, dst, h + i + 1);
  }
  const int32_t* e = table + 2 * pairs;
  do {
    const int i = *e / 2;
    CopyPoint(src, i, dst, i);
    CopyPoint(src, h + i, dst, i + 1);
    CopyPoint(src, i + 1, dst, h + i);
    CopyPoint(src, h + i + 1, dst, h + i + 1);
    ++e;
  } while (*e / 2 > 0);
}

namespace {

template <bool Inverse, bool PairedOut = false, bool NoLast = false>
void ButterfliesNatural(double* x, int n, const int32_t* pairTable, const double* twiddles,
                        const double* lastSplit) {
  const int m = Log2(n);
  if (m < (m % 2 == 1 ? 6 : 8)) {  // no middle bits for the groups
    BitReverseInPlaceF64(x, n, pairTable);
    Butterflies<Inverse, PairedOut, true, NoLast>(x, n, twiddles, nullptr, lastSplit);
    return;
  }
  Butterflies<Inverse, PairedOut, true, NoLast>(x, n, twiddles, x, lastSplit);
}

// Entries j < points/4 of a radix-4 table of `points` points as the last pass reads them split:
// two columns a run of 12 doubles (the real parts of w^j and w^(j+1), their imaginary parts, the
// same for w^2j and w^3j: the pairs LastTwiddles forms from the table).
void SplitLastPass(const double* table, double* out, int points) {
  for (int j = 0; j < points / 4; j += 2)
    for (int k = 0; k < 6; ++k) {
      out[6 * j + 2 * k] = table[6 * j + k];
      out[6 * j + 2 * k + 1] = table[6 * j + 6 + k];
    }
}

// The descending column pairs' copy of the same entries, for the last pass run with the
// recombination: the run of 12 doubles at 6j (j even, below points/8) holds entries Q - j and
// Q - j - 1 (Q = points/4) as the run at 6j of SplitLastPass holds j and j + 1.
void SplitLastPassDown(const double* table, double* out, int points) {
  const int Q = points / 4;
  for (int j = 0; j < Q / 2; j += 2)
    for (int k = 0; k < 6; ++k) {
      out[6 * j + 2 * k] = table[6 * (Q - j) + k];
      out[6 * j + 2 * k + 1] = table[6 * (Q - j - 1) + k];
    }
}

// The `entries` pairs of table with entries p and p - 1 (p even, from 2) as a pair at 2p: their
// first parts, then their second parts.
void CopyAsPairsDown(const double* table, double* out, int entries) {
  for (int p = 2; p < entries; p += 2) {
    out[2 * p] = table[2 * p];
    out[2 * p + 1] = table[2 * p - 2];
    out[2 * p + 2] = table[2 * p + 1];
    out[2 * p + 3] = table[2 * p - 1];
  }
}

// Split copies of the tables of the level-0 records of h = 64 to 1024 complex points (real orders
// 7 to 11), made by the record's own builders from the sine table its Init reads (the constant
// one up to order 10, the one built for order 11), so every value is the record's, bit for bit.
// The last pass: SplitLastPass of the radix-4 table. The recombinations: entries p and p + 1 (p
// even) as their first parts then their second parts. For the last pass run with the forward
// recombination: SplitLastPassDown and CopyAsPairsDown of the same tables.
struct SplitTables {
  static constexpr int kFirst = 64, kLast = 1024;
  alignas(16) double lastPass[3 * (2 * kLast - kFirst) / 2];
  alignas(16) double forward[2 * kLast - kFirst];
  alignas(16) double inverse[2 * kLast - kFirst];
  alignas(16) double lastPassDown[3 * (2 * kLast - kFirst) / 4];
  alignas(16) double forwardDown[2 * kLast - kFirst];
  SplitTables() {
    constexpr int kSineOrder = 11;  // the real order of 1024 complex points
    alignas(64) uint8_t sine[8 * ((1 << kSineOrder) / 4 + 1) + 64];
    alignas(64) double table[6 * (kLast / 4 + 1) + 8];
    BuildSineTableF64(kSineOrder, sine);
    for (int h = kFirst; h <= kLast; h *= 2) {
      const int order = Log2(h) + 1, s = order < kSineOrder ? 10 : kSineOrder;
      const double* T = order < kSineOrder ? kSineTable1024F64 : reinterpret_cast<double*>(sine);
      auto* at = reinterpret_cast<uint8_t*>(table);
      BuildRadix4TwiddlesF64(order - 1, T, s, at);
      SplitLastPass(table, lastPass + 3 * (h - kFirst) / 2, h);
      SplitLastPassDown(table, lastPassDown + 3 * (h - kFirst) / 4, h);
      BuildForwardRecombineF64(order, T, s, at);
      CopyAsPairsF64(table, forward + (h - kFirst), h);
      CopyAsPairsDown(table, forwardDown + (h - kFirst), h / 2);
      BuildInverseRecombineF64(order, T, s, at);
      CopyAsPairsF64(table, inverse + (h - kFirst), h);
    }
  }
};

// The same for the record of 2048 complex points (real order 12), which runs two blocks of 1024
// points and a radix-2 pass joining them: its Init builds the sine table of order 12 and, from
// it, the blocks' radix-4 table of 1024 points, the quarter-wave table of 2048 points for the
// join and the recombination tables of order 12. Split here: the blocks' last pass, the join's
// entries below 512 and both recombinations.
struct JoinedSplitTables {
  static constexpr int kHalf = 2048, kBlock = 1024;
  alignas(16) double lastPass[3 * kBlock / 2];
  alignas(16) double join[kHalf / 2];
  alignas(16) double forward[kHalf];
  alignas(16) double inverse[kHalf];
  // For the forward's last pass run with the recombination: the blocks' last pass, the join and
  // the forward recombination for the descending column pairs (SplitLastPassDown, CopyAsPairsDown).
  alignas(16) double lastPassDown[3 * kBlock / 4];
  alignas(16) double joinDown[kHalf / 2];
  alignas(16) double forwardDown[kHalf];
  JoinedSplitTables() {
    constexpr int kOrder = 12;
    alignas(64) uint8_t sine[8 * ((1 << kOrder) / 4 + 1) + 64];
    alignas(64) double table[2 * kHalf + 8];
    BuildSineTableF64(kOrder, sine);
    const double* T = reinterpret_cast<double*>(sine);
    auto* at = reinterpret_cast<uint8_t*>(table);
    BuildRadix4TwiddlesF64(Log2(kBlock), T, kOrder, at);
    SplitLastPass(table, lastPass, kBlock);
    SplitLastPassDown(table, lastPassDown, kBlock);
    BuildQuarterWaveTwiddlesF64(Log2(kHalf), T, kOrder, at);
    CopyAsPairsF64(table, join, kHalf / 2);
    CopyAsPairsDown(table, joinDown, kHalf / 4);
    BuildForwardRecombineF64(kOrder, T, kOrder, at);
    CopyAsPairsF64(table, forward, kHalf);
    CopyAsPairsDown(table, forwardDown, kHalf / 2);
    BuildInverseRecombineF64(kOrder, T, kOrder, at);
    CopyAsPairsF64(table, inverse, kHalf);
  }
  // Out of line: the middle orders' lookup keeps its lean frame.
  [[gnu::noinline]] static RecordSplitTablesF64 Get() {
    const JoinedSplitTables& joined = Tables();
    return {joined.lastPass, joined.forward, joined.inverse, joined.join};
  }
  // Made on first use, as MiddleSplitTables.
  static const JoinedSplitTables& Tables() {
    static const JoinedSplitTables joined;
    return joined;
  }
};

}  // namespace

namespace {
// Made on first use: a transform run from another file's static constructor finds them filled.
const SplitTables& MiddleSplitTables() {
  static const SplitTables tables;
  return tables;
}
}  // namespace

RecordSplitTablesF64 SplitTablesOfRecordF64(int h) {
  if (h >= SplitTables::kFirst && h <= SplitTables::kLast) {
    const SplitTables& tables = MiddleSplitTables();
    return {tables.lastPass + 3 * (h - SplitTables::kFirst) / 2,
            tables.forward + (h - SplitTables::kFirst), tables.inverse + (h - SplitTables::kFirst)};
  }
  return h == JoinedSplitTables::kHalf ? JoinedSplitTables::Get() : RecordSplitTablesF64{};
}

void ComplexFFTButterfliesF64(double* x, int n, const double* twiddles) {
  Butterflies<false>(x, n, twiddles);
}

void ComplexFFTButterfliesNaturalF64(double* x, int n, const int32_t* pairTable,
                                     const double* twiddles, const double* lastSplit) {
  ButterfliesNatural<false>(x, n, pairTable, twiddles, lastSplit);
}

void ComplexFFTButterfliesFromF64(const double* src, double* dst, int n, const int32_t* pairTable,
                                  const double* twiddles, const double* lastSplit) {
  if (n <= 16) {
    BitReverseCopyF64(src, dst, n, pairTable);
    Butterflies<false>(dst, n, twiddles);
    return;
  }
  Butterflies<false, false, true>(dst, n, twiddles, src, lastSplit);
}

void ComplexFFTInvButterfliesFromF64(const double* src, double* dst, int n,
                                     const int32_t* pairTable, const double* twiddles,
                                     const double* lastSplit) {
  if (n <= 16) {
    BitReverseCopyF64(src, dst, n, pairTable);
    Butterflies<true>(dst, n, twiddles);
    return;
  }
  Butterflies<true, false, true>(dst, n, twiddles, src, lastSplit);
}

bool ComplexFFTInvButterfliesFixedFromF64(const double* src, double* dst, int n,
                                          const double* twiddles, const double* lastSplit) {
  // A case a size: a table of function pointers or a fold over the sizes measured more
  // instructions (the call, or every size inlined into one frame).
  switch (n) {
    case 64: InvButterfliesFixedFrom<64>(src, dst, twiddles, lastSplit); return true;
    case 128: InvButterfliesFixedFrom<128>(src, dst, twiddles, lastSplit); return true;
    case 256: InvButterfliesFixedFrom<256>(src, dst, twiddles, lastSplit); return true;
    case 512: InvButterfliesFixedFrom<512>(src, dst, twiddles, lastSplit); return true;
    case 1024: InvButterfliesFixedFrom<1024>(src, dst, twiddles, lastSplit); return true;
    default: return false;
  }
}

bool ComplexFFTButterfliesPairedFixedFromF64(const double* src, double* dst, int n,
                                             const double* twiddles, const double* lastSplit) {
  switch (n) {
    case 64: PairedButterfliesFixedFrom<64>(src, dst, twiddles, lastSplit); return true;
    case 128: PairedButterfliesFixedFrom<128>(src, dst, twiddles, lastSplit); return true;
    case 256: PairedButterfliesFixedFrom<256>(src, dst, twiddles, lastSplit); return true;
    case 512: PairedButterfliesFixedFrom<512>(src, dst, twiddles, lastSplit); return true;
    case 1024: PairedButterfliesFixedFrom<1024>(src, dst, twiddles, lastSplit); return true;
    default: return false;
  }
}

void ComplexFFTButterfliesPairedFromF64(const double* src, double* dst, int n,
                                        const int32_t* pairTable, const double* twiddles,
                                        const double* lastSplit) {
  if (src == dst) {
    ButterfliesNatural<false, true>(dst, n, pairTable, twiddles, lastSplit);
    return;
  }
  // Each form a tail call: the in-place road above keeps its lean frame.
  switch (n) {
    case 64: return PairedButterfliesFixedFrom<64>(src, dst, twiddles, lastSplit);
    case 128: return PairedButterfliesFixedFrom<128>(src, dst, twiddles, lastSplit);
    case 256: return PairedButterfliesFixedFrom<256>(src, dst, twiddles, lastSplit);
    case 512: return PairedButterfliesFixedFrom<512>(src, dst, twiddles, lastSplit);
    case 1024: return PairedButterfliesFixedFrom<1024>(src, dst, twiddles, lastSplit);
    default: Butterflies<false, true, true>(dst, n, twiddles, src, lastSplit);
  }
}

void ComplexFFTBlocksFromF64(const double* src, double* x, int n, int block,
                             const double* twiddles) {
  BlocksFrom<false>(src, x, n, block, twiddles);
}

void ComplexFFTInvBlocksFromF64(const double* src, double* x, int n, int block,
                                const double* twiddles) {
  BlocksFrom<true>(src, x, n, block, twiddles);
}

void ComplexFFTBlocksJoinedF64(const double* src, double* x, int n, const double* twiddles,
                               const double* joinTable, const RecordSplitTablesF64* split) {
  BlocksJoined<false>(src, x, n, twiddles, joinTable, split);
}

void ComplexFFTInvBlocksJoinedF64(const double* src, double* x, int n, const double* twiddles,
                                  const double* joinTable, const RecordSplitTablesF64* split) {
  BlocksJoined<true>(src, x, n, twiddles, joinTable, split);
}

void ComplexFFTBlocksJoinedPairedF64(const double* src, double* x, int n, const double* twiddles,
                                     const double* joinTable, const RecordSplitTablesF64* split) {
  BlocksJoined<false, true>(src, x, n, twiddles, joinTable, split);
}

void ComplexFFTInvButterfliesF64(double* x, int n, const double* twiddles) {
  Butterflies<true>(x, n, twiddles);
}

void ComplexFFTButterfliesPairedF64(double* x, int n, const double* twiddles) {
  Butterflies<false, true>(x, n, twiddles);
}

void ComplexFFTInvButterfliesPairedF64(double* x, int n, const double* twiddles) {
  Butterflies<true, true>(x, n, twiddles);
}

void ComplexFFTInvButterfliesPairedSplitF64(double* x, int n, const double* twiddles,
                                            const double* lastSplit) {
  Butterflies<true, true, true>(x, n, twiddles, nullptr, lastSplit);
}

void ComplexFFTInvButterfliesPairedSplit256F64(double* x, const double* twiddles,
                                               const double* lastSplit) {
  constexpr int kN = 256;
  FirstTwoPasses16<true, true, false, InOrderFixed<kN / 16>>(x, kN, twiddles);
  Radix4PassPairs<true, kN, 64>(x, kN, 64, twiddles);
  Radix4LastPass<true, true, true>(x, kN, lastSplit);
}

void SplitLastPassF64(const double* table, double* out, int points) {
  SplitLastPass(table, out, points);
}

void ComplexFFTInvButterfliesNaturalF64(double* x, int n, const int32_t* pairTable,
                                        const double* twiddles, const double* lastSplit) {
  ButterfliesNatural<true>(x, n, pairTable, twiddles, lastSplit);
}

int32_t MultiplyConstInPlaceF64(double factor, double* x, int count) {
  if (x == nullptr) return -8;
  if (count < 1) return -6;
  if (factor == 1.0) return 0;
  if (factor == 0.0) return ZeroF64(x, count);  // +0.0 even over infinities and NaNs
  // Two products a register: each element still gets its one product.
  const V f = _mm_set1_pd(factor);
  int i = 0;
  for (; i + 1 < count; i += 2) _mm_storeu_pd(x + i, _mm_mul_pd(_mm_loadu_pd(x + i), f));
  if (i < count) x[i] *= factor;
  return 0;
}

namespace {

// The forward recombination's steps: g = t0 (B + D) + t1 (A - C), f = t1 (B + D) - t0 (A - C);
// p gets (C + g, f - D), q gets (A - g, f - B), with (A, B) at p and (C, D) at q.
// Point 1 from ab (A, B) and cd (C, D), point h - 1 with it; t: table entry 1.
inline void ForwardRecombineOne(double* x, int h, V ab, V cd, V t) {
  const V u = _mm_add_pd(ab, _mm_xor_pd(cd, NegLo()));  // (A - C, B + D)
  const V t0u = _mm_mul_pd(_mm_unpacklo_pd(t, t), Swap(u));
  const V t1u = _mm_mul_pd(_mm_unpackhi_pd(t, t), u);
  const V gf = _mm_add_pd(_mm_xor_pd(t0u, NegHi()), t1u);
  St(x, 1, _mm_add_pd(gf, _mm_xor_pd(cd, NegHi())));
  St(x, h - 1, _mm_add_pd(_mm_xor_pd(ab, NegHi()), _mm_xor_pd(gf, NegLo())));
}

// Points p and p + 1 (a) with q and q - 1 (c), q = h - p, one register the same part of both; w
// their table entries as a pair.
// lo and hi point at points p and q.
inline void ForwardRecombinePairAt(double* lo, double* hi, const Pair& a, const Pair& c,
                                   const Pair& w) {
  const V amc = _mm_sub_pd(a.re, c.re), bpd = _mm_add_pd(a.im, c.im);
  const V g = _mm_add_pd(_mm_mul_pd(w.re, bpd), _mm_mul_pd(w.im, amc));
  const V f = _mm_sub_pd(_mm_mul_pd(w.im, bpd), _mm_mul_pd(w.re, amc));
  StPoints(lo, 0, {_mm_add_pd(c.re, g), _mm_sub_pd(f, c.im)});
  StPointsDown(hi, 0, {_mm_sub_pd(a.re, g), _mm_sub_pd(f, a.im)});
}
inline void ForwardRecombinePair(double* x, int p, int q, const Pair& a, const Pair& c,
                                 const Pair& w) {
  ForwardRecombinePairAt(x + 2 * p, x + 2 * q, a, c, w);
}

}  // namespace

void RealFFTForwardRecombineF64(double* x, int h, const double* table) {
  if (h == 1) return;
  if (h < kTwoLevelRecombineHalfF64) {
    // Point 1 alone, then p and p + 1 (with q and q - 1) as pairs: the step p = 2, then two
    // steps a turn (h/4 - 1 steps, an odd count), the second step's points (p + 2, p + 3,
    // q - 2, q - 3) read before the first step stores to its own four.
    if (h >= 4) ForwardRecombineOne(x, h, Ld(x, 1), Ld(x, h - 1), _mm_loadu_pd(table + 2));
    auto step = [x, table](int p, int q) {
      ForwardRecombinePair(x, p, q, fft64::AsPair(Ld(x, p), Ld(x, p + 1)),
                           fft64::AsPair(Ld(x, q), Ld(x, q - 1)),
                           PairTwiddle(table + 2 * p, table + 2 * p + 2));
    };
    if (h >= 8) step(2, h - 2);
    for (int p = 4; p + 3 < h / 2; p += 4) {
      const int q = h - p;
      const Pair a0 = fft64::AsPair(Ld(x, p), Ld(x, p + 1));
      const Pair c0 = fft64::AsPair(Ld(x, q), Ld(x, q - 1));
      const Pair a1 = fft64::AsPair(Ld(x, p + 2), Ld(x, p + 3));
      const Pair c1 = fft64::AsPair(Ld(x, q - 2), Ld(x, q - 3));
      ForwardRecombinePair(x, p, q, a0, c0, PairTwiddle(table + 2 * p, table + 2 * p + 2));
      ForwardRecombinePair(x, p + 2, q - 2, a1, c1,
                           PairTwiddle(table + 2 * p + 4, table + 2 * p + 6));
    }
  } else {
    const double* coarse = table + 2 * 512;
    for (int p = 1; p < h / 2; ++p) {
      const int q = h - p;
      const Cx c = {coarse[2 * (p / 512)], coarse[2 * (p / 512) + 1]};
      const Cx f = {table[2 * (p % 512)], table[2 * (p % 512) + 1]};
      const Cx W = {c.re * f.re - c.im * f.im, f.re * c.im + f.im * c.re};
      const double A = x[2 * p], B = x[2 * p + 1], C = x[2 * q], D = x[2 * q + 1];
      const double a = (A - C) * 0.5, b = (B + D) * 0.5, cc = (A + C) * 0.5, e = (B - D) * 0.5;
      const double u = W.im * a + W.re * b;
      const double v = W.im * b - W.re * a;
      x[2 * p] = cc + u;
      x[2 * p + 1] = v + e;
      x[2 * q] = cc - u;
      x[2 * q + 1] = v - e;
    }
  }
  x[h + 1] = -x[h + 1];
}

void RealFFTForwardRecombinePairedF64(double* x, int h, const double* split) {
  // Each step reads the pairs its points lie in before it writes them interleaved; point q - 1's
  // store covers the imaginary half of the pair (q - 2, q - 1), so that pair is read one step
  // early and carried to the next, where it holds that step's q and q + 1.
  const Pair first = LdPair(x, 0);
  Pair carried = LdPair(x, h - 2);
  const double re = x[0], im = x[2];
  x[0] = re + im;
  x[1] = re - im;
  const Pair t01 = LdPair(split, 0);
  ForwardRecombineOne(x, h, _mm_unpackhi_pd(first.re, first.im),
                      _mm_unpackhi_pd(carried.re, carried.im), _mm_unpackhi_pd(t01.re, t01.im));
  // Points q and q - 1: lane 0 of the pair at q (`above`), lane 1 of the pair below it.
  auto partners = [](const Pair& below, const Pair& above) {
    return Pair{_mm_move_sd(below.re, above.re), _mm_move_sd(below.im, above.im)};
  };
  // Step p = 2, then two steps a turn until the count left (h/4 - 1 steps in all, an odd count) is
  // a multiple of four, then four a turn (3 % fewer instructions in the loop): p and p + 2 from
  // point pointers, which keeps the loop's counting to three pointer steps. Each two steps' pairs
  // (points p + 2, p + 3, q - 4, q - 3 for the second) are read before the first step stores:
  // its stores (p, p + 1, q - 1, q) touch none of them.
  {
    const Pair below = LdPair(x, h - 4);
    ForwardRecombinePair(x, 2, h - 2, LdPair(x, 2), partners(below, carried), LdPair(split, 2));
    carried = below;
  }
  // Steps p and p + 2 (lo and hi at points p and q, t at p's entries); returns the pair to carry.
  auto twoSteps = [partners](double* lo, double* hi, const double* t, const Pair& carried) {
    const Pair a0 = LdPair(lo, 0), a1 = LdPair(lo, 2);
    const Pair below0 = LdPair(hi, -2), below1 = LdPair(hi, -4);
    const Pair w0 = LdPair(t, 0), w1 = LdPair(t, 2);
    ForwardRecombinePairAt(lo, hi, a0, partners(below0, carried), w0);
    ForwardRecombinePairAt(lo + 4, hi - 4, a1, partners(below1, below0), w1);
    return below1;
  };
  const double* t = split + 8;
  double* hi = x + 2 * (h - 4);  // point q = h - p
  double* lo = x + 8;
  for (; lo < x + h - 4 && (x + h - lo) % 16 != 0; lo += 8, hi -= 8, t += 8)
    carried = twoSteps(lo, hi, t, carried);
  for (; lo < x + h - 4; lo += 16, hi -= 16, t += 16) {
    carried = twoSteps(lo, hi, t, carried);
    carried = twoSteps(lo + 8, hi - 8, t + 8, carried);
  }
  // Point h/2: its real part is in place, its imaginary part goes negated beside it.
  x[h + 1] = -_mm_cvtsd_f64(carried.im);
}

namespace {

// ForwardRecombinePairAt's values of two points p (a) and their partners h - p (c): the points'
// into toLo, the partners' into toHi. The arithmetic is written out in both on purpose: with
// ForwardRecombinePairAt built on this one, GCC chose other operand orders in the recombination
// of orders 12-13 (other NaNs out) and ran more instructions there.
inline void ForwardRecombineLanes(const Pair& a, const Pair& c, const Pair& w, Pair& toLo,
                                  Pair& toHi) {
  const V amc = _mm_sub_pd(a.re, c.re), bpd = _mm_add_pd(a.im, c.im);
  const V g = _mm_add_pd(_mm_mul_pd(w.re, bpd), _mm_mul_pd(w.im, amc));
  const V f = _mm_sub_pd(_mm_mul_pd(w.im, bpd), _mm_mul_pd(w.re, amc));
  toLo = {_mm_add_pd(c.re, g), _mm_sub_pd(f, c.im)};
  toHi = {_mm_sub_pd(a.re, g), _mm_sub_pd(f, a.im)};
}
// Points p and p - 1 (a) with q and q + 1 (c), lo and hi at points p and q.
inline void ForwardRecombinePairDownAt(double* lo, double* hi, const Pair& a, const Pair& c,
                                       const Pair& w) {
  Pair toLo, toHi;
  ForwardRecombineLanes(a, c, w, toLo, toHi);
  StPointsDown(lo, 0, toLo);
  StPoints(hi, 0, toHi);
}

// Radix4LastPass<false, true, true> then RealFFTForwardRecombinePairedF64 on the h points the
// passes before the last leave as pairs, the same values. Q = h/4 columns of four rows (point kQ
// + j in row k, column j). Row k of column j pairs in the recombination with row 3 - k of column
// Q - j, so column pair (j, j + 1) (j even, 2 <= j < Q/2) is computed with the descending pair
// (Q - j, Q - j - 1) and both recombine in registers: no pass stores and reloads the points
// between. The descending pair's lanes straddle two stored pairs: lane 0 from the pair at Q - j,
// lane 1 from the one below it. The store of point Q - j - 1 covers the imaginary half of that
// pair below, whose lane 0 the next step reads, so that half is carried to the next step (the
// real half stays). Columns 0, 1, Q/2 and Q - 1, which pair with themselves or across the ends,
// are computed before the sweep writes anything and recombined after it.
// Flattened: as the file grew, the compiler's growth limits left the pair butterflies out of line
// here (2 % more instructions at h = 128). tables: MiddleSplitTables(), looked up by the caller
// (else the flattening takes in the lookup's guard, and the lookup's other callers change).
// H: h when known at compile time (0: not), the rows' offsets then constants. in: where the
// pairs are read, x where the results go; Apart: in and x are different arrays (no store of the
// sweep covers what it reads later, and nothing is carried), else the same.
template <int H = 0, bool Apart = false>
[[gnu::flatten]] void ForwardLastPassRecombined(const double* in, double* x, int h,
                                                const SplitTables& tables) {
  if constexpr (H != 0) h = H;
  const int from = h - SplitTables::kFirst;  // where this h's copies start
  const double* const lastPass = tables.lastPass + 3 * from / 2;
  const double* const fwd = tables.forward + from;
  const int Q = h / 4;
  const int64_t q = h / 2;  // doubles a row
  // Column pair 0 (F) and the pair of columns Q/2 and Q - 1 (E: lane 0 from the stored pair at
  // Q/2, lane 1 from the one at Q - 2), a pair a row.
  Pair F[4], E[4];
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) F[k] = LdPair(in + k * q, 0);
  {
    Pair w1, w2, w3;
    LastTwiddles<true>(lastPass, w1, w2, w3);
    TwiddledRadix4Pair<false, true>(F[0], F[1], F[2], F[3], w1, w2, w3);
    const double* const m = in + Q;
    const double* const e = in + 2 * (Q - 2);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const Pair below = LdPair(e + k * q, 0);
      E[k] = {_mm_loadl_pd(below.re, m + k * q), _mm_loadl_pd(below.im, m + k * q + 2)};
    }
    const double* const tm = lastPass + 3 * Q;
    const double* const te = lastPass + 6 * (Q - 2);
    auto twiddle = [tm, te](int at) {
      return Pair{_mm_loadl_pd(_mm_load_pd(te + at), tm + at),
                  _mm_loadl_pd(_mm_load_pd(te + at + 2), tm + at + 2)};
    };
    TwiddledRadix4Pair<false, false>(E[0], E[1], E[2], E[3], twiddle(0), twiddle(4), twiddle(8));
  }

  alignas(16) double held[16];
  V kept[4];  // lane 0: the imaginary part of point Q - j of each row
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) kept[k] = _mm_load_sd(in + k * q + 2 * Q - 2);
  // Step j: a at point j of row 0, c at point Q - j (ai and ci where they are read), the tables
  // at their entries for j (the forward table's rows below are q doubles on, as the points' rows
  // are).
  const double* ta = lastPass + 12;
  const double* tc = tables.lastPassDown + 3 * from / 4 + 12;
  const double* wa = fwd + 4;
  const double* wc = tables.forwardDown + from + 2 * (Q - 2);
  const double* ai = in + 4;
  const double* ci = in + 2 * (Q - 2);
  for (double *a = x + 4, *c = x + 2 * (Q - 2); a < x + Q; a += 4, c -= 4, ai += 4, ci -= 4) {
    const double* const ar = Apart ? ai : a;
    const double* const cr = Apart ? ci : c;
    Pair u[4], v[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const Pair below = LdPair(cr + k * q - 4, 0);
      if constexpr (Apart) {
        v[k] = {_mm_loadl_pd(below.re, cr + k * q), _mm_loadl_pd(below.im, cr + k * q + 2)};
      } else {
        v[k] = {_mm_loadl_pd(below.re, cr + k * q), _mm_move_sd(below.im, kept[k])};
        kept[k] = below.im;
      }
      u[k] = LdPair(ar + k * q, 0);
    }
    Pair w1, w2, w3;
    LastTwiddles<true>(tc, w1, w2, w3);
    TwiddledRadix4Pair<false, false>(v[0], v[1], v[2], v[3], w1, w2, w3);
    // The descending pair's outputs wait on the stack while the ascending pair's butterfly runs:
    // held in registers, the compiler spills more of both.
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) StPair(held, 2 * k, v[k]);
    asm("" : "+m"(held));
    LastTwiddles<true>(ta, w1, w2, w3);
    TwiddledRadix4Pair<false, false>(u[0], u[1], u[2], u[3], w1, w2, w3);
    // Rows 0 and 1 of the ascending pair take the points below h/2, rows 2 and 3 the descending.
    ForwardRecombinePairAt(a, c + 3 * q, u[0], LdPair(held, 6), LdPair(wa, 0));
    ForwardRecombinePairAt(a + q, c + 2 * q, u[1], LdPair(held, 4), LdPair(wa + q, 0));
    ForwardRecombinePairDownAt(c + q, a + 2 * q, LdPair(held, 2), u[2], LdPair(wc + q, 0));
    ForwardRecombinePairDownAt(c, a + 3 * q, LdPair(held, 0), u[3], LdPair(wc, 0));
    ta += 12;
    tc += 12;
    wa += 4;
    wc -= 4;
  }

  // The edge columns: point 1 as the plain recombination runs it, the others as pairs: points Q/2
  // and 3Q/2 (table entries at 2p and 2p + 2), Q - 1 and 2Q - 1 (at 2p - 1 and 2p + 1), Q and
  // Q + 1.
  ForwardRecombineOne(x, h, _mm_unpackhi_pd(F[0].re, F[0].im), _mm_unpackhi_pd(E[3].re, E[3].im),
                      _mm_set_pd(fwd[3], fwd[1]));
  auto two = [x, h, fwd](int p0, int p1, int at, const Pair& a, const Pair& c) {
    const Pair w = {_mm_set_pd(fwd[2 * p1 + at], fwd[2 * p0 + at]),
                    _mm_set_pd(fwd[2 * p1 + at + 2], fwd[2 * p0 + at + 2])};
    Pair toLo, toHi;
    ForwardRecombineLanes(a, c, w, toLo, toHi);
    St(x, p0, _mm_unpacklo_pd(toLo.re, toLo.im));
    St(x, p1, _mm_unpackhi_pd(toLo.re, toLo.im));
    St(x, h - p0, _mm_unpacklo_pd(toHi.re, toHi.im));
    St(x, h - p1, _mm_unpackhi_pd(toHi.re, toHi.im));
  };
  // Lane 0 (Low) or lane 1 of u and v.
  auto lanes = [](const Pair& u, const Pair& v, bool low) {
    return low ? Pair{_mm_unpacklo_pd(u.re, v.re), _mm_unpacklo_pd(u.im, v.im)}
               : Pair{_mm_unpackhi_pd(u.re, v.re), _mm_unpackhi_pd(u.im, v.im)};
  };
  two(Q / 2, 3 * Q / 2, 0, lanes(E[0], E[1], true), lanes(E[3], E[2], true));
  two(Q - 1, 2 * Q - 1, -1, lanes(E[0], E[1], false), lanes(F[3], F[2], false));
  ForwardRecombinePairAt(x + 2 * Q, x + 6 * Q, F[1],
                         {_mm_move_sd(E[2].re, F[3].re), _mm_move_sd(E[2].im, F[3].im)},
                         LdPair(fwd, Q));
  // Point 0 holds R0 + R(N/2) and R0 - R(N/2); point h/2 its real part and the negated
  // imaginary part.
  const double re = _mm_cvtsd_f64(F[0].re), im = _mm_cvtsd_f64(F[0].im);
  x[0] = re + im;
  x[1] = re - im;
  x[h] = _mm_cvtsd_f64(F[2].re);
  x[h + 1] = -_mm_cvtsd_f64(F[2].im);
}

}  // namespace

namespace {

// Butterflies<false, true, false, true> from src apart then ForwardLastPassRecombined for n = N
// points (N >= 32), N known at compile time: the first passes' gather step, the middle passes'
// block lengths and the sweep's row offsets constants; from 512 points on the blocks walked by a
// table (at 128 and 256 points 2 % fewer instructions, but no faster).
// Apart: the passes before the sweep run in a buffer on the stack, which the sweep reads while it
// writes x (0.9 % fewer instructions at 128 points; from 256 points on no faster, with a third
// array in the first-level cache).
template <int N>
void ForwardRecombinedFrom(const double* src, double* x, const double* twiddles,
                           const SplitTables& tables) {
  constexpr bool kOdd = std::countr_zero(static_cast<unsigned>(N)) % 2 == 1;
  constexpr bool kApart = N <= 128;
  alignas(64) double buffer[kApart ? 2 * N : 2];
  double* const passes = kApart ? buffer : x;
  using Walk = std::conditional_t<(N >= 512), InOrderFixed<N / (kOdd ? 8 : 16)>, InOrder>;
  if constexpr (kOdd)
    FirstTwoPasses8<false, true, true, Walk, N / 8>(passes, N, twiddles, {src, N / 8});
  else
    FirstTwoPasses16<false, true, true, Walk, N / 16>(passes, N, twiddles, {src, N / 16});
  MiddlePassesFixed<N, kOdd ? 32 : 64>(passes, twiddles);
  ForwardLastPassRecombined<N, kApart>(passes, x, N, tables);
}

}  // namespace

void ComplexFFTButterfliesRecombinedF64(const double* src, double* dst, int n,
                                        const int32_t* pairTable, const double* twiddles) {
  if (src == dst) {
    ButterfliesNatural<false, true, true>(dst, n, pairTable, twiddles, nullptr);
    ForwardLastPassRecombined(dst, dst, n, MiddleSplitTables());
    return;
  }
  const SplitTables& tables = MiddleSplitTables();
  switch (n) {
    case 128: return ForwardRecombinedFrom<128>(src, dst, twiddles, tables);
    case 256: return ForwardRecombinedFrom<256>(src, dst, twiddles, tables);
    case 512: return ForwardRecombinedFrom<512>(src, dst, twiddles, tables);
    case 1024: return ForwardRecombinedFrom<1024>(src, dst, twiddles, tables);
    default:
      Butterflies<false, true, false, true>(dst, n, twiddles, src);
      ForwardLastPassRecombined(dst, dst, n, tables);
  }
}

namespace {

// One column pair of LastPassJoined<false, true, true>: a (first block) and b (second) hold its
// four rows and leave with the sums and the differences; j0 and j1 are the join's twiddle pairs
// of rows 0 and 1, which rows 2 and 3 take again before the quarter turn.
template <bool First>
inline void JoinedColumn(Pair* a, Pair* b, const Pair& w1, const Pair& w2, const Pair& w3,
                         const Pair& j0, const Pair& j1) {
  TwiddledRadix4Pair<false, First>(a[0], a[1], a[2], a[3], w1, w2, w3);
  TwiddledRadix4Pair<false, First>(b[0], b[1], b[2], b[3], w1, w2, w3);
  const V sign = _mm_set1_pd(-0.0);
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    Pair v = TurnPair<false>(k % 2 == 0 ? j0 : j1, b[k]);
    if (k >= 2) v = Pair{v.im, _mm_xor_pd(v.re, sign)};
    const Pair sum = {_mm_add_pd(a[k].re, v.re), _mm_add_pd(a[k].im, v.im)};
    const Pair difference = {_mm_sub_pd(a[k].re, v.re), _mm_sub_pd(a[k].im, v.im)};
    a[k] = sum;
    b[k] = difference;
  }
}

// Entries e0 and e1 (any two) of a table split as pairs (entries p and p + 1, p even, as their
// first parts then their second parts), as a pair.
inline Pair SplitEntries(const double* split, int e0, int e1) {
  auto at = [split](int e) { return split + 2 * (e & ~1) + (e & 1); };
  return {_mm_set_pd(*at(e1), *at(e0)), _mm_set_pd(at(e1)[2], at(e0)[2])};
}
// Point lane (0 or 1) of a pair, interleaved.
inline V PointOf(const Pair& v, int lane) {
  return lane == 0 ? _mm_unpacklo_pd(v.re, v.im) : _mm_unpackhi_pd(v.re, v.im);
}

// LastPassJoined<false, true, true> on the two blocks of 1024 points at x (their passes before
// the last done, pairs) then RealFFTForwardRecombinePairedF64 on the 2048 points, the same values.
// Point p = j + kQ (column j, row k, Q = 256) of the first block's sums pairs in the
// recombination with point L - p (L = 1024) of the differences, row 3 - k of column Q - j: so, as
// in ForwardLastPassRecombined, column pair (j, j + 1) runs with the descending pair (Q - j,
// Q - j - 1) of both blocks, the ascending sums recombined with the descending differences and
// the ascending differences with the descending sums. The edge columns 0, 1, Q/2 and Q - 1 of
// both blocks are joined before the sweep writes anything and recombined after it.
void JoinedLastPassRecombined(double* x) {
  const JoinedSplitTables& tables = JoinedSplitTables::Tables();
  constexpr int L = JoinedSplitTables::kBlock, h = 2 * L, Q = L / 4;
  constexpr int64_t q = 2 * Q;  // doubles a row
  constexpr int64_t y = 2 * L;  // doubles from the first block to the second
  const double* const fwd = tables.forward;
  // Column pair 0 (F) and the pair of columns Q/2 and Q - 1 (E: lane 0 from the stored pair at
  // Q/2, lane 1 from the one at Q - 2), a pair a row; [0] the first block, [1] the second.
  Pair F[2][4], E[2][4];
  {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      F[0][k] = LdPair(x + k * q, 0);
      F[1][k] = LdPair(x + y + k * q, 0);
#pragma GCC unroll 2
      for (int b = 0; b < 2; ++b) {
        const double* const m = x + b * y + Q + k * q;
        const Pair below = LdPair(x + b * y + 2 * (Q - 2) + k * q, 0);
        E[b][k] = {_mm_loadl_pd(below.re, m), _mm_loadl_pd(below.im, m + 2)};
      }
    }
    Pair w1, w2, w3;
    LastTwiddles<true>(tables.lastPass, w1, w2, w3);
    JoinedColumn<true>(F[0], F[1], w1, w2, w3, LdPair(tables.join, 0), LdPair(tables.join, Q));
    const double* const tm = tables.lastPass + 3 * Q;
    const double* const te = tables.lastPass + 6 * (Q - 2);
    auto twiddle = [tm, te](int at) {
      return Pair{_mm_loadl_pd(_mm_load_pd(te + at), tm + at),
                  _mm_loadl_pd(_mm_load_pd(te + at + 2), tm + at + 2)};
    };
    JoinedColumn<false>(E[0], E[1], twiddle(0), twiddle(4), twiddle(8),
                        SplitEntries(tables.join, Q / 2, Q - 1),
                        SplitEntries(tables.join, Q / 2 + Q, 2 * Q - 1));
  }

  alignas(16) double held[32];
  V kept[8];  // lane 0: the imaginary part of point Q - j of each row of both blocks
#pragma GCC unroll 8
  for (int r = 0; r < 8; ++r) kept[r] = _mm_load_sd(x + (r / 4) * y + (r % 4) * q + 2 * Q - 2);
  // Step j: a at point j of row 0, c at point Q - j, the tables at their entries for j.
  const double* ta = tables.lastPass + 12;
  const double* tc = tables.lastPassDown + 12;
  const double* ja = tables.join + 4;
  const double* jc = tables.joinDown + 2 * (Q - 2);
  const double* wa = fwd + 4;
  const double* wc = tables.forwardDown + 2 * (Q - 2);
  for (double *a = x + 4, *c = x + 2 * (Q - 2); a < x + Q; a += 4, c -= 4) {
    Pair u[2][4], v[2][4];
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) {
      const int b = r / 4, k = r % 4;
      const Pair below = LdPair(c + b * y + k * q - 4, 0);
      v[b][k] = {_mm_loadl_pd(below.re, c + b * y + k * q), _mm_move_sd(below.im, kept[r])};
      kept[r] = below.im;
    }
    Pair w1, w2, w3;
    LastTwiddles<true>(tc, w1, w2, w3);
    JoinedColumn<false>(v[0], v[1], w1, w2, w3, LdPair(jc, 0), LdPair(jc + q, 0));
    // The descending pair's outputs wait on the stack while the ascending pair's runs.
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) StPair(held, 2 * r, v[r / 4][r % 4]);
    asm("" : "+m"(held));
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      u[0][k] = LdPair(a + k * q, 0);
      u[1][k] = LdPair(a + y + k * q, 0);
    }
    LastTwiddles<true>(ta, w1, w2, w3);
    JoinedColumn<false>(u[0], u[1], w1, w2, w3, LdPair(ja, 0), LdPair(ja + q, 0));
    // Held: the descending sums of row r at 4r, its differences at 16 + 4r.
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      ForwardRecombinePairAt(a + k * q, c + y + (3 - k) * q, u[0][k], LdPair(held, 8 + 2 * (3 - k)),
                             LdPair(wa + k * q, 0));
      ForwardRecombinePairDownAt(c + (3 - k) * q, a + y + k * q, LdPair(held, 2 * (3 - k)), u[1][k],
                                 LdPair(wc + (3 - k) * q, 0));
    }
    ta += 12;
    tc += 12;
    ja += 4;
    jc -= 4;
    wa += 4;
    wc -= 4;
  }

  // The edges: point 1 as the plain recombination runs it, the other points below L of columns
  // 0, 1, Q/2 and Q - 1 as lanes of pair steps (any two points: every lane runs the same
  // operations), each with its partner h - p in the differences.
  ForwardRecombineOne(x, h, PointOf(F[0][0], 1), PointOf(E[1][3], 1), _mm_set_pd(fwd[3], fwd[1]));
  auto two = [x, fwd](int p0, V a0, V c0, int p1, V a1, V c1) {
    Pair toLo, toHi;
    ForwardRecombineLanes(fft64::AsPair(a0, a1), fft64::AsPair(c0, c1), SplitEntries(fwd, p0, p1),
                          toLo, toHi);
    St(x, p0, _mm_unpacklo_pd(toLo.re, toLo.im));
    St(x, p1, _mm_unpackhi_pd(toLo.re, toLo.im));
    St(x, h - p0, _mm_unpacklo_pd(toHi.re, toHi.im));
    St(x, h - p1, _mm_unpackhi_pd(toHi.re, toHi.im));
  };
  // Column 0 row k pairs with column 0 row 4 - k, column 1 with Q - 1 and Q/2 with itself, row
  // 3 - k.
  for (int k = 1; k < 4; ++k)
    two(k * Q, PointOf(F[0][k], 0), PointOf(F[1][4 - k], 0), k * Q + 1, PointOf(F[0][k], 1),
        PointOf(E[1][3 - k], 1));
  for (int k = 0; k < 4; ++k)
    two(k * Q + Q / 2, PointOf(E[0][k], 0), PointOf(E[1][3 - k], 0), k * Q + Q - 1,
        PointOf(E[0][k], 1), PointOf(F[1][3 - k], 1));
  // Point 0 holds R0 + R(N/2) and R0 - R(N/2); point h/2 (the second block's point 0) its real
  // part and the negated imaginary part.
  const double re = _mm_cvtsd_f64(F[0][0].re), im = _mm_cvtsd_f64(F[0][0].im);
  x[0] = re + im;
  x[1] = re - im;
  x[h] = _mm_cvtsd_f64(F[1][0].re);
  x[h + 1] = -_mm_cvtsd_f64(F[1][0].im);
}

}  // namespace

void RealFFTForwardJoinedF64(const double* src, double* dst, const double* twiddles) {
  constexpr int kHalf = JoinedSplitTables::kHalf;
  BlocksFirstPasses<false, kHalf>(src, dst, kHalf, kHalf / 2, twiddles);
  JoinedLastPassRecombined(dst);
}

namespace {

// RealFFTInverseRecombineF64 below the two-level tables: the pairs' entries from split (entries p
// and p + 1 as their first parts then their second parts) when Split, else from table.
template <bool Split>
void InverseRecombineMiddle(const double* src, double* dst, int h, const double* table,
                            const double* split) {
  const int quarter = h / 2;
  // InverseRecombineScalar's pair step: (p, q) = (S dr - C di, C dr + S di); k gets (sr + p,
  // si + q), h - k gets (sr - p, q - si). Both points are read before either is written: safe in
  // place. Point 1 alone, then k and k + 1 (with h - k and h - k - 1) one register a part.
  if (quarter > 1) fft64::InverseRecombinePoint(src, h, 1, table, dst + 2, dst + 2 * (h - 1));
  for (int k = 2; k + 1 < quarter; k += 2)
    fft64::InverseRecombinePair<Split>(src, h, k, Split ? split : table, dst + 2 * k,
                                       dst + 2 * k + 2, dst + 2 * (h - k), dst + 2 * (h - k - 1));
  dst[2 * quarter] = 2.0 * src[2 * quarter];
  dst[2 * quarter + 1] = -2.0 * src[2 * quarter + 1];
}

// InverseRecombineLanes on two points read at a0 and a1, their partners h - p at b0 and b1.
[[gnu::always_inline]] inline void InverseRecombineAt(const double* a0, const double* a1,
                                                      const double* b0, const double* b1,
                                                      const Pair& cs, double* lo0, double* lo1,
                                                      double* hi0, double* hi1) {
  fft64::InverseRecombineLanes(fft64::AsPair(_mm_loadu_pd(a0), _mm_loadu_pd(a1)),
                               fft64::AsPair(_mm_loadu_pd(b0), _mm_loadu_pd(b1)), cs, lo0, lo1, hi0,
                               hi1);
}

// InverseRecombineMiddle<true>'s values two pair steps a turn, the second step's points read
// before the first step stores (they are none of its points: in place too); an odd count of
// steps leaves the last one alone. Point k at offset i, its partner h - k at offset j, the pairs'
// entries at i in split. h >= 8. Where a point goes: at.even(o) or at.odd(o) by its parity, o
// its offset in interleaved natural order; at.kStep doubles further on for k + 4.
template <class Places>
[[gnu::always_inline]] inline void InverseRecombineByTwo(const double* src, int h,
                                                         const double* table, const double* split,
                                                         const Places& at) {
  const int quarter = h / 2;
  const int64_t last = 2 * int64_t{h};
  fft64::InverseRecombinePoint(src, h, 1, table, at.odd(2), at.odd(last - 2));
  struct Points {
    Pair x, y, cs;
  };
  auto load = [src, split](int64_t i, int64_t j) {
    return Points{fft64::AsPair(_mm_loadu_pd(src + i), _mm_loadu_pd(src + i + 2)),
                  fft64::AsPair(_mm_loadu_pd(src + j), _mm_loadu_pd(src + j - 2)),
                  LdPair(split + i, 0)};
  };
  // The places of points k, k + 1, h - k and h - k - 1, k + 2 on half a step further.
  constexpr int64_t kStep = Places::kStep, kHalf = kStep / 2;
  double *loEven = at.even(4), *loOdd = at.odd(6), *hiEven = at.even(last - 4),
         *hiOdd = at.odd(last - 6);
  int64_t i = 4, j = last - 4;
  for (; i + 6 < 2 * quarter; i += 8, j -= 8) {
    const Points first = load(i, j), second = load(i + 4, j - 4);
    fft64::InverseRecombineLanes(first.x, first.y, first.cs, loEven, loOdd, hiEven, hiOdd);
    fft64::InverseRecombineLanes(second.x, second.y, second.cs, loEven + kHalf, loOdd + kHalf,
                                 hiEven - kHalf, hiOdd - kHalf);
    loEven += kStep, loOdd += kStep, hiEven -= kStep, hiOdd -= kStep;
  }
  if (i + 2 < 2 * quarter) {
    const Points v = load(i, j);
    fft64::InverseRecombineLanes(v.x, v.y, v.cs, loEven, loOdd, hiEven, hiOdd);
  }
  double* const middle = at.even(2 * quarter);
  middle[0] = 2.0 * src[2 * quarter];
  middle[1] = -2.0 * src[2 * quarter + 1];
}

// Every point at its own place.
struct NaturalPlaces {
  static constexpr int64_t kStep = 8;
  double* dst;
  double* even(int64_t o) const { return dst + o; }
  double* odd(int64_t o) const { return dst + o; }
};
// Even points k to point k/2 of one array, odd ones to point (k - 1)/2 of another (o = 2k).
struct ParityPlaces {
  static constexpr int64_t kStep = 4;
  double* evens;
  double* odds;
  double* even(int64_t o) const { return evens + o / 2; }
  double* odd(int64_t o) const { return odds + o / 2 - 1; }
};

// InverseRecombineLanes on any two points p0 and p1 below h/2, their entries from the record's
// table.
inline void InverseRecombineTwo(const double* src, int h, int p0, int p1, const double* table,
                                double* lo0, double* lo1, double* hi0, double* hi1) {
  InverseRecombineAt(src + 2 * p0, src + 2 * p1, src + 2 * (h - p0), src + 2 * (h - p1),
                     PairTwiddle(table + 2 * p0, table + 2 * p1), lo0, lo1, hi0, hi1);
}

// RealFFTInverseRecombineReversedF64's steps on a tile, every address a pointer plus a multiple
// of the row r (h/2 doubles; r3 = 3r) plus a constant. s points at the tile's first point k0 in
// src, w and e at entry k0 of the table as pairs and of the record's table (both indexed as src
// is). The partner h - k0 lies three rows after z; point k0 + h/4 and its partner one row after
// s and two after z.
struct ReversedTile {
  int64_t r, r3;
  // Rows 0 and 1 (of points k0 and k0 + h/4) into the output tile `mine`, with their partners in
  // rows 3 and 2 into `theirs`: points 2 and 3 with the partner's points 2 and 1, point 1 of
  // both rows with the partner's points 3. An output row lies r doubles after the one before;
  // in it, the tile's points 0 to 3 of an input row go 0, 4, 2, 6 doubles on.
  [[gnu::always_inline]] void rows(const double* s, const double* z, const double* w,
                                   const double* e, double* mine, double* theirs) const {
    InverseRecombineAt(s + 4, s + 6, z + r3 - 4, z + r3 - 6, LdPair(w, 2), mine + r, mine + r3,
                       theirs + r + 6, theirs + 2 * r + 6);
    InverseRecombineAt(s + r + 4, s + r + 6, z + 2 * r - 4, z + 2 * r - 6, LdPair(w + r, 2),
                       mine + r + 4, mine + r3 + 4, theirs + r + 2, theirs + 2 * r + 2);
    InverseRecombineAt(s + 2, s + r + 2, z + r3 - 2, z + 2 * r - 2, PairTwiddle(e + 2, e + r + 2),
                       mine + 2 * r, mine + 2 * r + 4, theirs + r3 + 6, theirs + r3 + 2);
  }
  // The first column (point 0 of both rows) into `mine`, the partners into `theirs`.
  [[gnu::always_inline]] void column(const double* s, const double* z, const double* e,
                                     double* mine, double* theirs) const {
    InverseRecombineAt(s, s + r, z + r3, z + 2 * r, PairTwiddle(e, e + r), mine, mine + 4,
                       theirs + 6, theirs + 2);
  }
};

// RealFFTInverseRecombineReversedF64's walk; H: h when known at compile time (0: not), every row
// offset then a constant the addresses carry, so no output offset waits on the stack.
template <int H>
void InverseRecombineReversed(const double* src, double* dst, int h, const double* table,
                              const double* split) {
  if constexpr (H != 0) h = H;
  // A point index splits into 2 high bits, `bits` middle bits (its tile) and 2 low bits, as in
  // BitReverseTilesF64: point (hi, t, lo) goes to (rev2(lo), rev(t), rev2(hi)). Its partner h - k
  // lies in tile ~t at (3 - hi, 4 - lo) for lo > 0, and in tile 2^bits - t, low bits 0, for lo = 0.
  // So tiles t and ~t give each other every partner but those of their first columns, and the
  // first column of t pairs with that of the tile the step before handled as ~t.
  static constexpr int kRev2[4] = {0, 2, 1, 3};
  const int bits = Log2(h) - 4;
  const int tiles = 1 << bits, quarter = h / 4;
  const int64_t row = h / 2;  // doubles an output row (a quarter of the points)
  // Point rev2(hi) of row rev2(lo) of the output tile that starts at p.
  auto at = [row](double* p, int lo, int hi) { return p + kRev2[lo] * row + 2 * kRev2[hi]; };
  // Tile 0 and its partner, the last tile (output tiles 0 and tiles - 1). Point 1 runs alone as
  // the plain recombination runs it; in the first column point 0 stays, h/4 pairs with 3h/4 and
  // h/2 is alone.
  double* const last = dst + 8 * int64_t{tiles - 1};
  fft64::InverseRecombinePair<true>(src, h, 2, split, at(dst, 2, 0), at(dst, 3, 0), at(last, 2, 3),
                                    at(last, 1, 3));
  fft64::InverseRecombinePair<true>(src, h, quarter + 2, split, at(dst, 2, 1), at(dst, 3, 1),
                                    at(last, 2, 2), at(last, 1, 2));
  fft64::InverseRecombinePoint(src, h, 1, table, at(dst, 1, 0), at(last, 3, 3));
  InverseRecombineTwo(src, h, quarter + 1, quarter + 1, table, at(dst, 1, 1), at(dst, 1, 1),
                      at(last, 3, 2), at(last, 3, 2));
  const ReversedTile tile = {row, 3 * row};
  tile.rows(src + row - 8, src + 8, split + row - 8, table + row - 8, last, dst);
  InverseRecombineTwo(src, h, quarter, quarter, table, at(dst, 0, 1), at(dst, 0, 1), at(dst, 0, 3),
                      at(dst, 0, 3));
  double* const middle = at(dst, 0, 2);
  middle[0] = 2.0 * src[h];
  middle[1] = -2.0 * src[h + 1];

  double* before = last;  // the output tile of the step before's ~t
  uint32_t rt = 0;        // rev(t), followed as InOrder follows its blocks' numbers
  for (int t = 1; t < tiles / 2; ++t) {
    const uint32_t flip = static_cast<uint32_t>(t ^ (t - 1));
    rt ^= flip << (bits - 1 - Log2(static_cast<int>(flip)));
    double* const mine = dst + 8 * int64_t{rt};
    double* const theirs = dst + 8 * (int64_t{tiles - 1} - rt);  // rev(~t) = ~rev(t)
    // Tiles t (points from 4t) and ~t (from h/4 - 4 - 4t); the first columns of t and of the
    // tile from h/4 - 4t, the step before's ~t.
    const int64_t o = 8 * int64_t{t};
    const double *f = src + o, *g = src + row - o;
    tile.rows(f, g, split + o, table + o, mine, theirs);
    tile.rows(g - 8, f + 8, split + row - o - 8, table + row - o - 8, theirs, mine);
    tile.column(f, g, table + o, mine, before);
    tile.column(g, f, table + row - o, before, mine);
    before = theirs;
  }
  // The first column of tile tiles/2 pairs with itself; rev(tiles/2) = 1.
  tile.column(src + row / 2, src + row / 2, table + row / 2, dst + 8, dst + 8);
}

}  // namespace

void RealFFTInverseRecombineReversedF64(const double* src, double* dst, int h, const double* table,
                                        const double* split) {
  // The sizes of real orders 13 to 16, the large inverse's own.
  switch (h) {
    case 4096: InverseRecombineReversed<4096>(src, dst, h, table, split); return;
    case 8192: InverseRecombineReversed<8192>(src, dst, h, table, split); return;
    case 16384: InverseRecombineReversed<16384>(src, dst, h, table, split); return;
    case 32768: InverseRecombineReversed<32768>(src, dst, h, table, split); return;
    default: InverseRecombineReversed<0>(src, dst, h, table, split); return;
  }
}

void RealFFTInverseRecombineReversedRunTimeF64(const double* src, double* dst, int h,
                                               const double* table, const double* split) {
  InverseRecombineReversed<0>(src, dst, h, table, split);
}

void RealFFTInverseRecombineF64(const double* src, double* dst, int halfLength, int /*direction*/,
                                const double* table) {
  const int h = halfLength;
  if (h == 1 || h >= kTwoLevelRecombineHalfF64) {
    InverseRecombineScalar(src, dst, h, table, kTwoLevelRecombineHalfF64);
    return;
  }
  InverseRecombineMiddle<false>(src, dst, h, table, nullptr);
}

void RealFFTInverseRecombineSplitF64(const double* src, double* dst, int h, const double* table,
                                     const double* split) {
  InverseRecombineMiddle<true>(src, dst, h, table, split);
}

void RealFFTInverseRecombineSplitByTwoF64(const double* src, double* dst, int h,
                                          const double* table, const double* split) {
  InverseRecombineByTwo(src, h, table, split, NaturalPlaces{dst});
}

namespace {

// a + b with a the first operand, which an SSE2 sum of two NaNs returns. The side-by-side forms
// below fix each sum's order to the one the compiled one-point forms run (else the compiler's
// choice, different in a different frame, could change the sign of a NaN result).
[[gnu::always_inline]] inline V AddFirst(V a, V b) {
  asm("addpd %1, %0" : "+x"(a) : "x"(b));
  return a;
}

// InverseRecombineLanes' operations with the results left in registers: lo for the points x,
// hi for their partners y.
[[gnu::always_inline]] inline void InverseRecombineToPairs(const Pair& x, const Pair& y,
                                                           const Pair& cs, Pair& lo, Pair& hi) {
  const V sr = AddFirst(x.re, y.re), si = _mm_sub_pd(x.im, y.im);
  const V dr = _mm_sub_pd(x.re, y.re), di = AddFirst(x.im, y.im);
  const V P = _mm_sub_pd(_mm_mul_pd(cs.im, dr), _mm_mul_pd(cs.re, di));
  const V Q = AddFirst(_mm_mul_pd(cs.im, di), _mm_mul_pd(cs.re, dr));
  lo = {AddFirst(sr, P), AddFirst(si, Q)};
  hi = {_mm_sub_pd(sr, P), _mm_sub_pd(Q, si)};
}

// InverseRecombinePoint's operations (point 1 and its partner h - 1) into lo and hi.
[[gnu::always_inline]] inline void InverseRecombineFirst(const double* src, int h,
                                                         const double* table, V& lo, V& hi) {
  const V a = Ld(src, 1), b = Ld(src, h - 1);
  const V t = _mm_loadu_pd(table + 2);
  const V sv = AddFirst(_mm_xor_pd(b, NegHi()), a);
  const V dv = AddFirst(_mm_xor_pd(b, NegLo()), a);
  const V u = _mm_mul_pd(Swap(t), _mm_unpacklo_pd(dv, dv));
  const V w = _mm_mul_pd(t, _mm_unpackhi_pd(dv, dv));
  const V pq = AddFirst(u, _mm_xor_pd(w, NegLo()));
  lo = AddFirst(sv, pq);
  hi = AddFirst(_mm_xor_pd(pq, NegLo()), _mm_xor_pd(sv, NegHi()));
}

// The edge blocks' recombination: points k0 and k1 into edge[at0] and edge[at1], their partners
// n - k0 and n - k1 into edge[partner0] and edge[partner1], each a whole point.
[[gnu::always_inline]] inline void InverseRecombineEdgeSteps(const double* src, int n,
                                                             const double* table, int k0, int k1,
                                                             V* edge, int at0, int at1,
                                                             int partner0, int partner1) {
  Pair lo, hi;
  InverseRecombineToPairs(fft64::AsPair(Ld(src, k0), Ld(src, k1)),
                          fft64::AsPair(Ld(src, n - k0), Ld(src, n - k1)),
                          PairTwiddle(table + 2 * k0, table + 2 * k1), lo, hi);
  edge[at0] = _mm_unpacklo_pd(lo.re, lo.im);
  edge[at1] = _mm_unpackhi_pd(lo.re, lo.im);
  edge[partner0] = _mm_unpacklo_pd(hi.re, hi.im);
  edge[partner1] = _mm_unpackhi_pd(hi.re, hi.im);
}

// Radix4InRegisters<true> on two blocks side by side, one a lane: each lane runs the operations
// its point runs there (the quarter turn's negation a sign flip, as the xor with NegHi is).
[[gnu::always_inline]] inline void InverseRadix4Lanes(Pair& a0, Pair& a1, Pair& a2, Pair& a3,
                                                      V sign) {
  const Pair s01 = {AddFirst(a0.re, a1.re), AddFirst(a0.im, a1.im)};
  const Pair d01 = {_mm_sub_pd(a0.re, a1.re), _mm_sub_pd(a0.im, a1.im)};
  const Pair s23 = {AddFirst(a2.re, a3.re), AddFirst(a2.im, a3.im)};
  const Pair d23 = {_mm_sub_pd(a2.re, a3.re), _mm_sub_pd(a2.im, a3.im)};
  a0 = {AddFirst(s01.re, s23.re), AddFirst(s01.im, s23.im)};
  a2 = {_mm_sub_pd(s01.re, s23.re), _mm_sub_pd(s01.im, s23.im)};
  const Pair e = {d23.im, _mm_xor_pd(d23.re, sign)};
  a1 = {_mm_sub_pd(d01.re, e.re), _mm_sub_pd(d01.im, e.im)};
  a3 = {AddFirst(d01.re, e.re), AddFirst(d01.im, e.im)};
}

// The paired recombination (RealFFTForwardRecombinePairedF64) with every sum's operand order as
// the entries' DC/Nyquist split and RealFFTForwardRecombineF64 run them compiled: re + im at the
// DC, the step at p = 2 with c.im + a.im, every other step with a.im + c.im and
// (wi·amc) + (wr·bpd). The paired kernel's own compiled orders (other at the DC and p = 2) stay
// order 13's.
[[gnu::always_inline]] inline double AddFirstScalar(double a, double b) {
  asm("addsd %1, %0" : "+x"(a) : "x"(b));
  return a;
}
[[gnu::always_inline]] inline void ForwardRecombineOneAsPoints(double* x, int h, V ab, V cd, V t) {
  const V u = AddFirst(_mm_xor_pd(cd, NegLo()), ab);
  const V t0u = _mm_mul_pd(_mm_unpacklo_pd(t, t), Swap(u));
  const V t1u = _mm_mul_pd(_mm_unpackhi_pd(t, t), u);
  const V gf = AddFirst(t1u, _mm_xor_pd(t0u, NegHi()));
  St(x, 1, AddFirst(_mm_xor_pd(cd, NegHi()), gf));
  St(x, h - 1, AddFirst(_mm_xor_pd(gf, NegLo()), _mm_xor_pd(ab, NegHi())));
}
template <bool CFirst>
[[gnu::always_inline]] inline void ForwardRecombinePairAsPointsAt(double* lo, double* hi,
                                                                  const Pair& a, const Pair& c,
                                                                  const Pair& w) {
  const V amc = _mm_sub_pd(a.re, c.re);
  const V bpd = CFirst ? AddFirst(c.im, a.im) : AddFirst(a.im, c.im);
  const V g = AddFirst(_mm_mul_pd(w.im, amc), _mm_mul_pd(w.re, bpd));
  const V f = _mm_sub_pd(_mm_mul_pd(w.im, bpd), _mm_mul_pd(w.re, amc));
  StPoints(lo, 0, {AddFirst(c.re, g), _mm_sub_pd(f, c.im)});
  StPointsDown(hi, 0, {_mm_sub_pd(a.re, g), _mm_sub_pd(f, a.im)});
}

}  // namespace

void RealFFTForwardRecombinePairedAsPointsF64(double* x, int h, const double* split) {
  // The paired kernel's walk: see RealFFTForwardRecombinePairedF64.
  const Pair first = LdPair(x, 0);
  Pair carried = LdPair(x, h - 2);
  const double re = x[0], im = x[2];
  x[0] = AddFirstScalar(re, im);
  x[1] = re - im;
  const Pair t01 = LdPair(split, 0);
  ForwardRecombineOneAsPoints(x, h, _mm_unpackhi_pd(first.re, first.im),
                              _mm_unpackhi_pd(carried.re, carried.im),
                              _mm_unpackhi_pd(t01.re, t01.im));
  auto partners = [](const Pair& below, const Pair& above) {
    return Pair{_mm_move_sd(below.re, above.re), _mm_move_sd(below.im, above.im)};
  };
  {
    const Pair below = LdPair(x, h - 4);
    ForwardRecombinePairAsPointsAt<true>(x + 4, x + 2 * (h - 2), LdPair(x, 2),
                                         partners(below, carried), LdPair(split, 2));
    carried = below;
  }
  auto twoSteps = [partners](double* lo, double* hi, const double* t, const Pair& carried) {
    const Pair a0 = LdPair(lo, 0), a1 = LdPair(lo, 2);
    const Pair below0 = LdPair(hi, -2), below1 = LdPair(hi, -4);
    const Pair w0 = LdPair(t, 0), w1 = LdPair(t, 2);
    ForwardRecombinePairAsPointsAt<false>(lo, hi, a0, partners(below0, carried), w0);
    ForwardRecombinePairAsPointsAt<false>(lo + 4, hi - 4, a1, partners(below1, below0), w1);
    return below1;
  };
  const double* t = split + 8;
  double* hi = x + 2 * (h - 4);
  double* lo = x + 8;
  for (; lo < x + h - 4 && (x + h - lo) % 16 != 0; lo += 8, hi -= 8, t += 8)
    carried = twoSteps(lo, hi, t, carried);
  for (; lo < x + h - 4; lo += 16, hi -= 16, t += 16) {
    carried = twoSteps(lo, hi, t, carried);
    carried = twoSteps(lo + 8, hi - 8, t + 8, carried);
  }
  x[h + 1] = -_mm_cvtsd_f64(carried.im);
}

namespace {

// MulV on two blocks side by side.
[[gnu::always_inline]] inline Pair MulLanes(V wr, V wi, const Pair& z, V sign) {
  return {AddFirst(_mm_mul_pd(wr, z.re), _mm_xor_pd(_mm_mul_pd(wi, z.im), sign)),
          AddFirst(_mm_mul_pd(wr, z.im), _mm_mul_pd(wi, z.re))};
}

// FirstTwoPasses8<true>'s block operations on two blocks side by side (p in LoadBlock's order,
// lane 0 one block, lane 1 the other), stored as StoreBlock<true> stores them: the first
// block's at blk0, the second's at blk1. The sums of the last step take v first, as the compiled
// one-point form runs them.
struct InverseTwoPasses8Lanes {
  V c1r, c1i, c3r, c3i, sign;
  [[gnu::always_inline]] void operator()(Pair* p, double* blk0, double* blk1) const {
    InverseRadix4Lanes(p[0], p[1], p[2], p[3], sign);
    InverseRadix4Lanes(p[4], p[5], p[6], p[7], sign);
    const Pair v[4] = {p[4],
                       MulLanes(c1r, c1i, p[5], sign),
                       {_mm_xor_pd(p[6].im, sign), p[6].re},
                       MulLanes(c3r, c3i, p[7], sign)};
#pragma GCC unroll 4
    for (int j = 0; j < 4; j += 2) {
      const Pair y0 = {AddFirst(v[j].re, p[j].re), AddFirst(v[j].im, p[j].im)};
      const Pair y1 = {AddFirst(v[j + 1].re, p[j + 1].re), AddFirst(v[j + 1].im, p[j + 1].im)};
      const Pair y4 = {_mm_sub_pd(p[j].re, v[j].re), _mm_sub_pd(p[j].im, v[j].im)};
      const Pair y5 = {_mm_sub_pd(p[j + 1].re, v[j + 1].re), _mm_sub_pd(p[j + 1].im, v[j + 1].im)};
      StPair(blk0, j, {_mm_unpacklo_pd(y0.re, y1.re), _mm_unpacklo_pd(y0.im, y1.im)});
      StPair(blk1, j, {_mm_unpackhi_pd(y0.re, y1.re), _mm_unpackhi_pd(y0.im, y1.im)});
      StPair(blk0, 4 + j, {_mm_unpacklo_pd(y4.re, y5.re), _mm_unpacklo_pd(y4.im, y5.im)});
      StPair(blk1, 4 + j, {_mm_unpackhi_pd(y4.re, y5.re), _mm_unpackhi_pd(y4.im, y5.im)});
    }
  }
};

// Turn<true> on two blocks side by side: w the twiddle's parts broadcast (re, im, -im).
[[gnu::always_inline]] inline Pair TurnLanes(const V* w, const Pair& z) {
  return {AddFirst(_mm_mul_pd(w[0], z.re), _mm_mul_pd(w[1], z.im)),
          AddFirst(_mm_mul_pd(w[0], z.im), _mm_mul_pd(w[2], z.re))};
}

// InverseRadix4Lanes with the first sum (Sum01) or the second (Sum23) taken in the other order.
enum class Swapped { kNone, kSum01, kSum23 };
template <Swapped Which>
[[gnu::always_inline]] inline void InverseRadix4LanesAs(Pair& a0, Pair& a1, Pair& a2, Pair& a3,
                                                        V sign) {
  auto sum = [](const Pair& u, const Pair& v, bool swapped) {
    return swapped ? Pair{AddFirst(v.re, u.re), AddFirst(v.im, u.im)}
                   : Pair{AddFirst(u.re, v.re), AddFirst(u.im, v.im)};
  };
  const Pair s01 = sum(a0, a1, Which == Swapped::kSum01);
  const Pair d01 = {_mm_sub_pd(a0.re, a1.re), _mm_sub_pd(a0.im, a1.im)};
  const Pair s23 = sum(a2, a3, Which == Swapped::kSum23);
  const Pair d23 = {_mm_sub_pd(a2.re, a3.re), _mm_sub_pd(a2.im, a3.im)};
  a0 = {AddFirst(s01.re, s23.re), AddFirst(s01.im, s23.im)};
  a2 = {_mm_sub_pd(s01.re, s23.re), _mm_sub_pd(s01.im, s23.im)};
  const Pair e = {d23.im, _mm_xor_pd(d23.re, sign)};
  a1 = {_mm_sub_pd(d01.re, e.re), _mm_sub_pd(d01.im, e.im)};
  a3 = {AddFirst(d01.re, e.re), AddFirst(d01.im, e.im)};
}

// FirstTwoPasses16<true>'s block operations on two blocks side by side, in two halves: group(g)
// runs the first radix-4 step of group g (p[4g..4g+3]) and leaves it in held; columns() runs the
// twiddles and the second step and stores both blocks as StoreBlock<true> does. The sums whose
// order the compiled one-point form swaps (group 3's second, columns 1 and 3's first) swapped.
struct InverseTwoPasses16Lanes {
  const V (*w)[3][3];  // w[j][k]: the Twiddle parts of FirstTwoPasses16's w[j][k]
  V sign;
  Pair* held;  // 16 pairs
  template <int G>
  [[gnu::always_inline]] void group(Pair a0, Pair a1, Pair a2, Pair a3) const {
    InverseRadix4LanesAs<G == 3 ? Swapped::kSum23 : Swapped::kNone>(a0, a1, a2, a3, sign);
    held[4 * G] = a0;
    held[4 * G + 1] = a1;
    held[4 * G + 2] = a2;
    held[4 * G + 3] = a3;
  }
  template <int J>
  [[gnu::always_inline]] void column(Pair* out) const {
    Pair a0 = held[J], a1 = held[4 + J], a2 = held[8 + J], a3 = held[12 + J];
    if constexpr (J > 0) {
      a1 = TurnLanes(w[J][1], a1);
      a2 = TurnLanes(w[J][0], a2);
      a3 = TurnLanes(w[J][2], a3);
    }
    InverseRadix4LanesAs<J % 2 == 1 ? Swapped::kSum01 : Swapped::kNone>(a0, a1, a2, a3, sign);
    out[0] = a0;
    out[1] = a1;
    out[2] = a2;
    out[3] = a3;
  }
  // Columns J and J + 1: points J + 4k and J + 1 + 4k of each block as a pair.
  template <int J>
  [[gnu::always_inline]] void columns(double* blk0, double* blk1) const {
    Pair u[4], v[4];
    column<J>(u);
    column<J + 1>(v);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      StPair(blk0, J + 4 * k,
             {_mm_unpacklo_pd(u[k].re, v[k].re), _mm_unpacklo_pd(u[k].im, v[k].im)});
      StPair(blk1, J + 4 * k,
             {_mm_unpackhi_pd(u[k].re, v[k].re), _mm_unpackhi_pd(u[k].im, v[k].im)});
    }
  }
  [[gnu::always_inline]] void finish(double* blk0, double* blk1) const {
    asm("" ::: "memory");
    columns<0>(blk0, blk1);
    columns<2>(blk0, blk1);
  }
};

// InverseRecombinedFrom below for blocks of 16 (log2(N) even): the pairs of partner blocks, r
// and 15 - r, and the edge blocks as there. 32 points at once do not fit the registers: the
// first radix-4 step leaves them on the stack (`held`) a group at a time, groups 0 and 3 from
// r = 0, 3, 4, 7 before groups 1 and 2. (Left to the compiler, the 32 points spilled so much
// that the pair ran more instructions than the recombination and the first passes apart.)
template <int N>
void InverseRecombinedFrom16(const double* src, double* x, const double* table,
                             const double* twiddles, const double* lastSplit) {
  constexpr int S = N / 16, M = S / 2, kBits = std::countr_zero(static_cast<unsigned>(S));
  static_assert(kBits % 2 == 0 && S >= 16, "blocks of 16 points, at least 16 of them");
  const V sign = _mm_set1_pd(-0.0);
  alignas(16) V w[4][3][3];
  for (int j = 1; j < 4; ++j)
    for (int k = 0; k < 3; ++k) {
      const double* t = twiddles + 6 * j * S + 2 * k;
      w[j][k][0] = _mm_set1_pd(t[0]);
      w[j][k][1] = _mm_set1_pd(t[1]);
      w[j][k][2] = _mm_xor_pd(_mm_set1_pd(t[1]), sign);
    }
  alignas(16) Pair held[16];
  const InverseTwoPasses16Lanes passes = {w, sign, held};
  auto block = [x](int base) { return x + 32 * kReversedHigh<kBits>[base]; };

  // Bases 0 and S/2 into `edge`: point S·r at r, point S/2 + S·r at 16 + r.
  {
    alignas(16) V edge[32];
    edge[0] = Ld(x, 0);
    edge[8] = _mm_set_pd(-2.0 * src[N + 1], 2.0 * src[N]);
    auto recombine = [&](int k0, int k1, int at0, int at1, int partner0, int partner1) {
      InverseRecombineEdgeSteps(src, N, table, k0, k1, edge, at0, at1, partner0, partner1);
    };
    for (int r = 1; r < 7; r += 2) recombine(S * r, S * (r + 1), r, r + 1, 16 - r, 15 - r);
    recombine(7 * S, M, 7, 16, 9, 31);
    for (int r = 1; r < 7; r += 2)
      recombine(M + S * r, M + S * (r + 1), 16 + r, 17 + r, 31 - r, 30 - r);
    recombine(M + 7 * S, M + 7 * S, 23, 23, 24, 24);
    auto at = [&edge](int i) {
      const int r = static_cast<int>(ReverseBits(i, 4));
      return fft64::AsPair(edge[r], edge[16 + r]);
    };
    passes.group<0>(at(0), at(1), at(2), at(3));
    passes.group<1>(at(4), at(5), at(6), at(7));
    passes.group<2>(at(8), at(9), at(10), at(11));
    passes.group<3>(at(12), at(13), at(14), at(15));
    passes.finish(block(0), block(M));
  }

  for (int b = 1; b < M; ++b) {
    const double* const lo = src + 2 * b;        // base b
    const double* const hi = src + 2 * (S - b);  // base S - b
    const double* const t0 = table + 2 * b;
    const double* const t1 = table + 2 * (S - b);
    Pair p[16];
    auto recombine = [&](int r) {
      const int i = static_cast<int>(ReverseBits(r, 4));
      const Pair a = fft64::AsPair(Ld(lo, S * r), Ld(hi, S * r));
      const Pair z = fft64::AsPair(Ld(hi, S * (15 - r)), Ld(lo, S * (15 - r)));
      const Pair cs = PairTwiddle(t0 + 2 * S * r, t1 + 2 * S * r);
      Pair partners;
      InverseRecombineToPairs(a, z, cs, p[i], partners);
      p[15 - i] = {Swap(partners.re), Swap(partners.im)};
    };
    // r = 0, 3, 4, 7 give groups 0 and 3 of the first radix-4 step, the others groups 1 and 2.
    recombine(0);
    recombine(3);
    recombine(4);
    recombine(7);
    if (b == 1) {
      // Point 1 is lane 0 of index 0, its partner h - 1 (base S - 1, r = 15) lane 1 of index 15.
      V first, partner;
      InverseRecombineFirst(src, N, table, first, partner);
      p[0] = {_mm_move_sd(p[0].re, first), _mm_move_sd(p[0].im, _mm_unpackhi_pd(first, first))};
      p[15] = {_mm_shuffle_pd(p[15].re, partner, 0), _mm_shuffle_pd(p[15].im, partner, 2)};
    }
    passes.group<0>(p[0], p[1], p[2], p[3]);
    passes.group<3>(p[12], p[13], p[14], p[15]);
    recombine(1);
    recombine(2);
    recombine(5);
    recombine(6);
    passes.group<1>(p[4], p[5], p[6], p[7]);
    passes.group<2>(p[8], p[9], p[10], p[11]);
    passes.finish(block(b), block(S - b));
  }
  MiddlePassesFixed<N, 64, true>(x, twiddles);
  if (lastSplit != nullptr)
    Radix4LastPass<true, true>(x, N, lastSplit);
  else
    Radix4LastPass<true, false>(x, N, twiddles);
}

// RealFFTInverseRecombineSplitByTwoF64 into a buffer then InvButterfliesFixedFrom<N> gathering
// from it, the same values, for N = h points whose first passes take blocks of 8 (log2(N) odd):
// block q gathers the points c + S·r (c = rev(q), S = N/8, r = 0..7), whose partners h - k are
// the points of the block of base S - c, r backwards. So the blocks of bases c and S - c are
// recombined together straight from src, one a lane (points r and 7 - r of both from one
// recombination step), and their first passes run side by side on the lanes: the recombined
// points never go through memory. Point 1 (base 1) and its partner are recombined as the plain
// recombination does and put in their lanes. Bases 0 and S/2, which pair with themselves, are
// recombined into registers and run side by side from there. (InverseRecombinedFrom16 does the
// same for blocks of 16.)
// src != dst; dst[0..1] hold the merged DC and Nyquist terms.
template <int N>
void InverseRecombinedFrom(const double* src, double* x, const double* table,
                           const double* twiddles, const double* lastSplit) {
  constexpr int S = N / 8, M = S / 2, kBits = std::countr_zero(static_cast<unsigned>(S));
  static_assert(kBits % 2 == 0 && S >= 16, "blocks of 8 points, at least 16 of them");
  const V sign = _mm_set1_pd(-0.0);
  // FirstTwoPasses8's constants.
  const double c = twiddles[6 * S], s = twiddles[6 * S + 1];
  const InverseTwoPasses8Lanes passes = {_mm_set1_pd(c), _mm_set1_pd(c), _mm_set1_pd(s),
                                         _mm_set1_pd(-s), sign};
  auto block = [x](int base) { return x + 16 * kReversedHigh<kBits>[base]; };

  // Bases 0 and S/2: their points below h/2 but 0 two a step, each with its partner, into
  // `edge`: point S·r at r, point S/2 + S·r at 8 + r.
  {
    alignas(16) V edge[16];
    edge[0] = Ld(x, 0);
    edge[4] = _mm_set_pd(-2.0 * src[N + 1], 2.0 * src[N]);
    auto recombine = [&](int k0, int k1, int at0, int at1, int partner0, int partner1) {
      InverseRecombineEdgeSteps(src, N, table, k0, k1, edge, at0, at1, partner0, partner1);
    };
    recombine(S, 2 * S, 1, 2, 7, 6);   // partners S·(8 - r)
    recombine(3 * S, M, 3, 8, 5, 15);  // S/2 + S·r's partner: S/2 + S·(7 - r)
    recombine(M + S, M + 2 * S, 9, 10, 14, 13);
    recombine(M + 3 * S, M + 3 * S, 11, 11, 12, 12);
    Pair p[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
      const int r = static_cast<int>(ReverseBits(i, 3));
      p[i] = fft64::AsPair(edge[r], edge[8 + r]);
    }
    passes(p, block(0), block(M));
  }

  for (int b = 1; b < M; ++b) {
    const double* const lo = src + 2 * b;        // base b
    const double* const hi = src + 2 * (S - b);  // base S - b
    const double* const t0 = table + 2 * b;
    const double* const t1 = table + 2 * (S - b);
    // p[i]: point rev3(i) of both blocks (lane 0 base b, lane 1 base S - b), as LoadBlock's
    // order; r and 7 - r take indices i and 7 - i.
    Pair p[8];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
      const int i = static_cast<int>(ReverseBits(r, 3));
      const Pair a = fft64::AsPair(Ld(lo, S * r), Ld(hi, S * r));
      const Pair z = fft64::AsPair(Ld(hi, S * (7 - r)), Ld(lo, S * (7 - r)));
      const Pair cs = PairTwiddle(t0 + 2 * S * r, t1 + 2 * S * r);
      Pair partners;
      InverseRecombineToPairs(a, z, cs, p[i], partners);
      p[7 - i] = {Swap(partners.re), Swap(partners.im)};
    }
    if (b == 1) {
      // Point 1 is lane 0 of index 0, its partner h - 1 (base S - 1, r = 7) lane 1 of index 7.
      V first, partner;
      InverseRecombineFirst(src, N, table, first, partner);
      p[0] = {_mm_move_sd(p[0].re, first), _mm_move_sd(p[0].im, _mm_unpackhi_pd(first, first))};
      p[7] = {_mm_shuffle_pd(p[7].re, partner, 0), _mm_shuffle_pd(p[7].im, partner, 2)};
    }
    passes(p, block(b), block(S - b));
  }
  MiddlePassesFixed<N, 32, true>(x, twiddles);
  if (lastSplit != nullptr)
    Radix4LastPass<true, true>(x, N, lastSplit);
  else
    Radix4LastPass<true, false>(x, N, twiddles);
}

}  // namespace

bool RealFFTInverseRecombinedFromF64(const double* src, double* dst, int h, const double* table,
                                     const double* twiddles, const double* lastSplit) {
  switch (h) {
    case 128: InverseRecombinedFrom<128>(src, dst, table, twiddles, lastSplit); return true;
    case 256: InverseRecombinedFrom16<256>(src, dst, table, twiddles, lastSplit); return true;
    case 512: InverseRecombinedFrom<512>(src, dst, table, twiddles, lastSplit); return true;
    case 1024: InverseRecombinedFrom16<1024>(src, dst, table, twiddles, lastSplit); return true;
    default: return false;
  }
}

void RealFFTInverseJoinedFromF64(const double* src, double* dst, int h, const double* table,
                                 const double* twiddles, const RecordSplitTablesF64& split) {
  // The bit-reversed order of 2048 points holds the even points in its first half and the odd
  // ones in its second, each half in the bit-reversed order of its 1024 points: the blocks are
  // the transforms of the even and of the odd points. The recombination pairs k with h - k, of
  // the same parity, so it writes the even points to a buffer and the odd ones to dst's first
  // half; the second block gathers from there into dst's second half, then the first block
  // from the buffer into dst's first half.
  constexpr int kBlock = 1024;
  alignas(64) double evens[2 * kBlock];
  evens[0] = dst[0];  // the merged DC and Nyquist terms
  evens[1] = dst[1];
  InverseRecombineByTwo(src, h, table, split.inverse, ParityPlaces{evens, dst});
  double* const second = dst + 2 * kBlock;
  constexpr int kStep = kBlock / 16;
  using Walk = InOrderFixed<kStep>;
  FirstTwoPasses16<true, true, true, Walk, kStep>(second, kBlock, twiddles, {dst, kStep});
  FirstTwoPasses16<true, true, true, Walk, kStep>(dst, kBlock, twiddles, {evens, kStep});
  MiddlePassesFixed<kBlock, 64, true>(dst, twiddles);
  MiddlePassesFixed<kBlock, 64, true>(second, twiddles);
  LastPassJoined<true, true>(dst, kBlock, split.lastPass, split.join);
}

}  // namespace vexaperf
