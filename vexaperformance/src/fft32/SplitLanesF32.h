// Four complex points as their four real parts in one register and their four imaginary parts in
// the next, for the level-0 single-precision passes that stay split between loads and stores. A
// product is then four multiplications and two additions lane for lane, and a turn by -i or +i
// a renaming and the sign of an addition. Each lane computes what the pair forms of
// ComplexSseF32.h compute for its point: Mul2 and MulConj2 add w1·v's swapped part with one
// factor negated, the same value as subtracting the product, and PlusMinusI2 adds or subtracts
// (v.im, -v.re), the same values as subtracting or adding v.re. Baseline code only.
#pragma once

#include <emmintrin.h>

#include "fft32/ComplexSseF32.h"

namespace vexaperf::fft32 {

struct Lanes {
  P2 re, im;
};

// Eight consecutive floats: four real parts, then four imaginary parts.
inline Lanes LdQuad(const float* p) { return {_mm_loadu_ps(p), _mm_loadu_ps(p + 4)}; }
inline void StQuad(float* p, const Lanes& v) {
  _mm_storeu_ps(p, v.re);
  _mm_storeu_ps(p + 4, v.im);
}
// Four interleaved complex values (a: values 0, 1; b: values 2, 3) as lanes, and back.
inline Lanes Deinterleave(P2 a, P2 b) {
  return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)),
          _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
}
inline void StInterleaved(float* p, const Lanes& v) {
  St2(p, _mm_unpacklo_ps(v.re, v.im));
  St2(p + 4, _mm_unpackhi_ps(v.re, v.im));
}
// The twiddles of four columns from their radix-4 table entries e0..e3 (six floats each: the
// entries of the second, first and third point), as the interleaved passes apply them.
inline void SplitEntries(const float* e0, const float* e1, const float* e2, const float* e3,
                         Lanes* t) {
  const P2 a0 = Ld2(e0), a1 = Ld2(e1), a2 = Ld2(e2), a3 = Ld2(e3);
  t[1] = Deinterleave(_mm_movelh_ps(a0, a1), _mm_movelh_ps(a2, a3));
  t[0] = Deinterleave(_mm_movehl_ps(a1, a0), _mm_movehl_ps(a3, a2));
  t[2] = Deinterleave(Gather2(e0 + 4, e1 + 4), Gather2(e2 + 4, e3 + 4));
}
inline Lanes AddL(const Lanes& a, const Lanes& b) {
  return {_mm_add_ps(a.re, b.re), _mm_add_ps(a.im, b.im)};
}
inline Lanes SubL(const Lanes& a, const Lanes& b) {
  return {_mm_sub_ps(a.re, b.re), _mm_sub_ps(a.im, b.im)};
}
// a + b with a's NaN where both are NaN (addps keeps its destination's), in every instantiation:
// the compiler may commute an addition's operands, which picks the other NaN, so a route compiled
// twice (on two kinds of tables) could give NaNs of different signs. The InOrder forms below.
inline P2 AddInOrder(P2 a, P2 b) {
  asm("addps %1, %0" : "+x"(a) : "x"(b));
  return a;
}
inline Lanes AddLInOrder(const Lanes& a, const Lanes& b) {
  return {AddInOrder(a.re, b.re), AddInOrder(a.im, b.im)};
}
// Forward q·w = (q.re w.re - q.im w.im, q.re w.im + q.im w.re); inverse conj(w)·q = (w.re q.re +
// w.im q.im, w.re q.im - w.im q.re).
template <bool Inverse, bool InOrder = false>
inline Lanes MulL(const Lanes& q, const Lanes& w) {
  if constexpr (InOrder && Inverse)
    return {AddInOrder(_mm_mul_ps(w.re, q.re), _mm_mul_ps(w.im, q.im)),
            _mm_sub_ps(_mm_mul_ps(w.re, q.im), _mm_mul_ps(w.im, q.re))};
  if constexpr (InOrder)
    return {_mm_sub_ps(_mm_mul_ps(q.re, w.re), _mm_mul_ps(q.im, w.im)),
            AddInOrder(_mm_mul_ps(q.re, w.im), _mm_mul_ps(q.im, w.re))};
  if constexpr (Inverse)
    return {_mm_add_ps(_mm_mul_ps(w.re, q.re), _mm_mul_ps(w.im, q.im)),
            _mm_sub_ps(_mm_mul_ps(w.re, q.im), _mm_mul_ps(w.im, q.re))};
  return {_mm_sub_ps(_mm_mul_ps(q.re, w.re), _mm_mul_ps(q.im, w.im)),
          _mm_add_ps(_mm_mul_ps(q.re, w.im), _mm_mul_ps(q.im, w.re))};
}

// The radix-4 outputs from q0 and the products A1..A3: (q0 + A1) ± (A2 + A3) into slots 0 and 2,
// d - i·e and d + i·e (d = q0 - A1, e = A2 - A3) into slots 1 and 3 forward, 3 and 1 inverse.
template <bool Inverse, bool InOrder = false, class Put>
__attribute__((always_inline)) inline void Radix4Out(const Lanes& q0, const Lanes& A1,
                                                     const Lanes& A2, const Lanes& A3, Put&& put) {
  // (InOrder: the same operations, the additions through AddInOrder.)
  auto add = [](P2 a, P2 b) __attribute__((always_inline)) {
    if constexpr (InOrder) return AddInOrder(a, b);
    return _mm_add_ps(a, b);
  };
  auto addL = [](const Lanes& a, const Lanes& b) __attribute__((always_inline)) {
    if constexpr (InOrder) return AddLInOrder(a, b);
    return AddL(a, b);
  };
  const Lanes s = addL(q0, A1), d = SubL(q0, A1), u = addL(A2, A3), e = SubL(A2, A3);
  const Lanes minusI = {add(d.re, e.im), _mm_sub_ps(d.im, e.re)};
  const Lanes plusI = {_mm_sub_ps(d.re, e.im), add(d.im, e.re)};
  put(0, addL(s, u));
  put(2, SubL(s, u));
  put(1, Inverse ? plusI : minusI);
  put(3, Inverse ? minusI : plusI);
}

// The butterfly quad at x (points L apart), its outputs to put(slot, value); Interleaved: its
// inputs not yet split. w: the twiddles of the points L, 2L and 3L on, as split quads. The quad of
// column 0 (first) keeps its point untwiddled in lane 0, as the interleaved pass does.
template <bool Inverse, bool Interleaved, bool InOrder = false, class Put>
__attribute__((always_inline)) inline void SplitRadix4(const float* x, int L, const Lanes* w,
                                                       bool first, Put&& put) {
  auto load = [&](int j) {
    const float* p = x + 2 * j * L;
    if constexpr (Interleaved) return Deinterleave(Ld2(p), Ld2(p + 4));
    return LdQuad(p);
  };
  const Lanes q0 = load(0), q1 = load(1), q2 = load(2), q3 = load(3);
  Lanes A1 = MulL<Inverse, InOrder>(q1, w[0]), A2 = MulL<Inverse, InOrder>(q2, w[1]),
        A3 = MulL<Inverse, InOrder>(q3, w[2]);
  if (first) {
    auto keep0 = [](const Lanes& a, const Lanes& q) {
      return Lanes{_mm_move_ss(a.re, q.re), _mm_move_ss(a.im, q.im)};
    };
    A1 = keep0(A1, q1), A2 = keep0(A2, q2), A3 = keep0(A3, q3);
  }
  Radix4Out<Inverse, InOrder>(q0, A1, A2, A3, put);
}

}  // namespace vexaperf::fft32
