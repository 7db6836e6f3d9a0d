// Two complex points a register for the level-0 single-precision kernels: lanes (re, im, re', im')
// from interleaved float arrays. Each lane computes exactly the scalar expression of
// ComplexMathF32.h beside it, in the same order; a - b is formed as a + (-b), which IEEE arithmetic
// defines to be the same value. Baseline code only.
#pragma once

#include <emmintrin.h>

namespace vexaperf::fft32 {

using P2 = __m128;

inline P2 Ld2(const float* p) { return _mm_loadu_ps(p); }
inline void St2(float* p, P2 v) { _mm_storeu_ps(p, v); }
// The complex value at p (lanes 0, 1) and at q (lanes 2, 3).
inline P2 Gather2(const float* p, const float* q) {
  return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)),
                      reinterpret_cast<const __m64*>(q));
}
inline P2 SwapParts(P2 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)); }
// The two complex values exchanged.
inline P2 SwapValues(P2 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)); }
// The real (imaginary) part of each value in both its lanes.
inline P2 DupRe(P2 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 0, 0)); }
inline P2 DupIm(P2 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1)); }
// Lanes 0, 1 of a and lanes 2, 3 of b: the first value of a, the second of b.
inline P2 FirstSecond(P2 a, P2 b) { return _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 1, 0)); }
inline P2 NegRe() { return _mm_set_ps(0.0f, -0.0f, 0.0f, -0.0f); }
inline P2 NegIm() { return _mm_set_ps(-0.0f, 0.0f, -0.0f, 0.0f); }
// v * w = (v.re w0 - v.im w1, v.re w1 + v.im w0), as Mul.
inline P2 Mul2(P2 v, P2 w) {
  const P2 re = DupRe(v), im = DupIm(v);
  return _mm_add_ps(_mm_mul_ps(re, w), _mm_xor_ps(_mm_mul_ps(im, SwapParts(w)), NegRe()));
}
// conj(w) * v = (w0 v.re + w1 v.im, w0 v.im - w1 v.re), as MulConj.
inline P2 MulConj2(P2 v, P2 w) {
  const P2 w0 = DupRe(w), w1 = DupIm(w);
  return _mm_add_ps(_mm_mul_ps(w0, v), _mm_xor_ps(_mm_mul_ps(w1, SwapParts(v)), NegIm()));
}
// A twiddle pair prepared once for many products: DupRe(w) and DupIm(w) with one lane of each
// value negated, so that w0·v + w1·SwapParts(v) takes one shuffle of v. Forward the first lane:
// (w0 v.re - w1 v.im, w0 v.im + w1 v.re) equals Mul2(v, w) lane for lane (negating a factor
// negates its product exactly, and the imaginary part's two terms, added in the other order, give
// the same sum). Inverse the second lane: w0·v + w1·SwapParts(v) equals MulConj2(v, w).
struct Turn2 {
  P2 a, b;
};
inline Turn2 PrepareMul(P2 w) { return {DupRe(w), _mm_xor_ps(DupIm(w), NegRe())}; }
inline Turn2 PrepareMulConj(P2 w) { return {DupRe(w), _mm_xor_ps(DupIm(w), NegIm())}; }
inline P2 Mul2(P2 v, const Turn2& w) {
  return _mm_add_ps(_mm_mul_ps(w.a, v), _mm_mul_ps(w.b, SwapParts(v)));
}
inline P2 MulConj2(P2 v, const Turn2& w) {
  return _mm_add_ps(_mm_mul_ps(w.a, v), _mm_mul_ps(w.b, SwapParts(v)));
}
// d - i v = (d.re + v.im, d.im - v.re) = d + e and d + i v = d - e, e = (v.im, -v.re).
inline void PlusMinusI2(P2 d, P2 v, P2& minusI, P2& plusI) {
  const P2 e = _mm_xor_ps(SwapParts(v), NegIm());
  minusI = _mm_add_ps(d, e);
  plusI = _mm_sub_ps(d, e);
}

}  // namespace vexaperf::fft32
