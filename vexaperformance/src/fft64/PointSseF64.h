// One complex point a register for the level-0 double-precision kernels: lane 0 the real part,
// lane 1 the imaginary part. Every lane computes the scalar expression its comment names, in
// the same order; a - b is formed as a + (-b), which IEEE arithmetic defines to be the same value.
// Baseline code only.
#pragma once

#include <emmintrin.h>

namespace vexaperf::fft64 {

using V = __m128d;
inline V Ld(const double* p, int i) { return _mm_loadu_pd(p + 2 * i); }
inline void St(double* p, int i, V v) { _mm_storeu_pd(p + 2 * i, v); }
inline V Swap(V v) { return _mm_shuffle_pd(v, v, 1); }
inline V NegLo() { return _mm_set_pd(0.0, -0.0); }
inline V NegHi() { return _mm_set_pd(-0.0, 0.0); }
// (wr·zr - wi·zi, wr·zi + wi·zr) from the broadcast parts of w.
inline V MulV(V wr, V wi, V z) {
  return _mm_add_pd(_mm_mul_pd(wr, z), _mm_xor_pd(_mm_mul_pd(wi, Swap(z)), NegLo()));
}
// conj(w)·z: (wr·zr + wi·zi, wr·zi - wi·zr).
inline V MulConjV(V wr, V wi, V z) {
  return _mm_add_pd(_mm_mul_pd(wr, z), _mm_xor_pd(_mm_mul_pd(wi, Swap(z)), NegHi()));
}
// a - i·b = (a.re + b.im, a.im - b.re) = a + e and a + i·b = a - e, e = (b.im, -b.re).
inline void PlusMinusIV(V a, V b, V& minusI, V& plusI) {
  const V e = _mm_xor_pd(Swap(b), NegHi());
  minusI = _mm_add_pd(a, e);
  plusI = _mm_sub_pd(a, e);
}

// Two points a register pair: the real parts of points j and j + 1 (j even) in one register and
// their imaginary parts in the next, in the 32 bytes the two points occupy. The lanes may also be
// two independent transforms side by side. Each lane computes exactly what the one-point forms
// above compute for its point.
struct Pair {
  V re, im;
};
inline Pair LdPair(const double* p, int j) {
  return {_mm_loadu_pd(p + 2 * j), _mm_loadu_pd(p + 2 * j + 2)};
}
inline void StPair(double* p, int j, const Pair& v) {
  _mm_storeu_pd(p + 2 * j, v.re);
  _mm_storeu_pd(p + 2 * j + 2, v.im);
}
// Interleaved points a and b as a pair.
inline Pair AsPair(V a, V b) { return {_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)}; }
// Points j and j + 1 written back as two interleaved points.
inline void StPoints(double* p, int j, const Pair& v) {
  _mm_storeu_pd(p + 2 * j, _mm_unpacklo_pd(v.re, v.im));
  _mm_storeu_pd(p + 2 * j + 2, _mm_unpackhi_pd(v.re, v.im));
}
// The twiddles of two neighbouring points, from their table values (cos, -sin) at t0 and t1.
inline Pair PairTwiddle(const double* t0, const double* t1) {
  return AsPair(_mm_loadu_pd(t0), _mm_loadu_pd(t1));
}
// w·z = (wr·zr - wi·zi, wr·zi + wi·zr); conj(w)·z = (wr·zr + wi·zi, wr·zi - wi·zr).
template <bool Conj>
inline Pair TurnPair(const Pair& w, const Pair& z) {
  const V rr = _mm_mul_pd(w.re, z.re), ii = _mm_mul_pd(w.im, z.im);
  const V ri = _mm_mul_pd(w.re, z.im), ir = _mm_mul_pd(w.im, z.re);
  if constexpr (Conj) return {_mm_add_pd(rr, ii), _mm_sub_pd(ri, ir)};
  return {_mm_sub_pd(rr, ii), _mm_add_pd(ri, ir)};
}
// The radix-4 butterfly on pairs, outputs in a0..a3: a - i·b = (a.re + b.im, a.im - b.re) and
// a + i·b = (a.re - b.im, a.im + b.re) take slots 1 and 3 forward, 3 and 1 inverse.
template <bool Inverse>
inline void Radix4Pair(Pair& a0, Pair& a1, Pair& a2, Pair& a3) {
  const V s01r = _mm_add_pd(a0.re, a1.re), s01i = _mm_add_pd(a0.im, a1.im);
  const V d01r = _mm_sub_pd(a0.re, a1.re), d01i = _mm_sub_pd(a0.im, a1.im);
  const V s23r = _mm_add_pd(a2.re, a3.re), s23i = _mm_add_pd(a2.im, a3.im);
  const V d23r = _mm_sub_pd(a2.re, a3.re), d23i = _mm_sub_pd(a2.im, a3.im);
  a0 = {_mm_add_pd(s01r, s23r), _mm_add_pd(s01i, s23i)};
  a2 = {_mm_sub_pd(s01r, s23r), _mm_sub_pd(s01i, s23i)};
  const Pair minusI = {_mm_add_pd(d01r, d23i), _mm_sub_pd(d01i, d23r)};
  const Pair plusI = {_mm_sub_pd(d01r, d23i), _mm_add_pd(d01i, d23r)};
  a1 = Inverse ? plusI : minusI;
  a3 = Inverse ? minusI : plusI;
}

// Points p and h - p (0 < p < h/2) of the inverse recombination (RealFFTInverseRecombineF64's
// values) into lo and hi.
inline void InverseRecombinePoint(const double* src, int h, int p, const double* table, double* lo,
                                  double* hi) {
  const V a = Ld(src, p), b = Ld(src, h - p);
  const V t = _mm_loadu_pd(table + 2 * p);             // (C, S)
  const V sv = _mm_add_pd(a, _mm_xor_pd(b, NegHi()));  // (ar + br, ai - bi)
  const V dv = _mm_add_pd(a, _mm_xor_pd(b, NegLo()));  // (ar - br, ai + bi)
  const V u = _mm_mul_pd(Swap(t), _mm_unpacklo_pd(dv, dv));
  const V w = _mm_mul_pd(t, _mm_unpackhi_pd(dv, dv));
  const V pq = _mm_add_pd(u, _mm_xor_pd(w, NegLo()));  // (S dr - C di, C dr + S di)
  _mm_storeu_pd(lo, _mm_add_pd(sv, pq));
  _mm_storeu_pd(hi, _mm_add_pd(_mm_xor_pd(sv, NegHi()), _mm_xor_pd(pq, NegLo())));
}

// InverseRecombinePoint's values for two points below h/2 at once, one a lane: x the points, y
// their partners h - p, cs their table entries; the points into lo0 and lo1, the partners into
// hi0 and hi1.
[[gnu::always_inline]] inline void InverseRecombineLanes(const Pair& x, const Pair& y,
                                                         const Pair& cs, double* lo0, double* lo1,
                                                         double* hi0, double* hi1) {
  const V sr = _mm_add_pd(x.re, y.re), si = _mm_sub_pd(x.im, y.im);
  const V dr = _mm_sub_pd(x.re, y.re), di = _mm_add_pd(x.im, y.im);
  const V P = _mm_sub_pd(_mm_mul_pd(cs.im, dr), _mm_mul_pd(cs.re, di));
  const V Q = _mm_add_pd(_mm_mul_pd(cs.re, dr), _mm_mul_pd(cs.im, di));
  const V loRe = _mm_add_pd(sr, P), loIm = _mm_add_pd(si, Q);
  const V hiRe = _mm_sub_pd(sr, P), hiIm = _mm_sub_pd(Q, si);
  _mm_storeu_pd(lo0, _mm_unpacklo_pd(loRe, loIm));
  _mm_storeu_pd(lo1, _mm_unpackhi_pd(loRe, loIm));
  _mm_storeu_pd(hi0, _mm_unpacklo_pd(hiRe, hiIm));
  _mm_storeu_pd(hi1, _mm_unpackhi_pd(hiRe, hiIm));
}

// InverseRecombineLanes for points p and p + 1 (p + 1 < h/2): p and p + 1 into lo0 and lo1, h - p
// and h - p - 1 into hi0 and hi1. Split: table holds entries p and p + 1 as their first parts
// then their second parts, at 2p.
template <bool Split = false>
inline void InverseRecombinePair(const double* src, int h, int p, const double* table, double* lo0,
                                 double* lo1, double* hi0, double* hi1) {
  const Pair x = AsPair(Ld(src, p), Ld(src, p + 1));
  const Pair y = AsPair(Ld(src, h - p), Ld(src, h - p - 1));
  const Pair cs = Split ? LdPair(table, p) : PairTwiddle(table + 2 * p, table + 2 * p + 2);
  InverseRecombineLanes(x, y, cs, lo0, lo1, hi0, hi1);
}

}  // namespace vexaperf::fft64
